#pragma once
// A password typed by the operator: on a terminal without echo (and the terminal put back
// whatever happens), or one line of standard input when it is not a terminal.
#include <optional>
#include <string>

namespace paragon {

// `prompt` on stderr; on a terminal asked twice, the two compared. Nothing, with the reason in
// `why`, for an empty password, two that differ, or input that ended.
std::optional<std::string> readPassword(const std::string& prompt, std::string& why);

}  // namespace paragon
