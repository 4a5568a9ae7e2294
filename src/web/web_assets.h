#pragma once
// The browser station's pages, styles and script, built into the program from src/web/assets
// (nothing is fetched from elsewhere, nor read from the disk at run time).
#include <string_view>

namespace paragon::web {

struct Asset {
  std::string_view path;  // "/station.js"
  std::string_view contentType;
  std::string_view content;
};

// The asset served at `path`; nullptr for none.
const Asset* findAsset(std::string_view path);

}  // namespace paragon::web
