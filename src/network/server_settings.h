#pragma once
// The settings of the network server and the panel's polling, as the operator writes them:
// PARAGON_RIGCTLD or --listen "[ADDRESS:]PORT" (PARAGON_XMLRPC or --xmlrpc for flrig's
// XML-RPC), PARAGON_POLL seconds.
#include <optional>
#include <string>
#include <string_view>

#include "platform/line_server.h"

namespace paragon {

inline constexpr int kRigctldPort = 4532;  // the protocol's usual port
inline constexpr double kDefaultPollSeconds = 2.0;
// While a page or a client watches: the pause after a status read before the next request, so
// that a turn of the dial shows within a dump and a half at the radio's speeds while the
// program's own work on each dump stays a small part of a core.
inline constexpr double kWatchedPollSeconds = 0.1;
inline constexpr double kMostPollSeconds = 3600.0;
// The shortest period: a dump takes a quarter of a second of the line at 1200 baud, and a
// shorter period would keep the line busy with nothing but polls.
inline constexpr double kLeastPollSeconds = 0.5;

// "4532", "127.0.0.1:4532", "[::1]:4532" or "0.0.0.0:4532"; the loopback address when none is
// named. Nothing, with `why` set, for anything else.
std::optional<ListenAddress> parseListenAddress(std::string_view text, std::string& why);

// Seconds between two status requests while nobody types: 0 (none) up to an hour; an empty
// text is the default. Nothing, with `why` set, for anything else.
std::optional<double> parsePollSeconds(std::string_view text, std::string& why);

// PARAGON_POLL from the environment; raises ProgramEnd with the reason when it is not one.
double pollSecondsFromEnvironment();
// PARAGON_VFO_MODE from the environment: 1 puts every client in VFO mode from its start, 0 or
// nothing does not; anything else is nothing, with the reason in `why`.
std::optional<bool> vfoModeFromEnvironment(std::string& why);

// An address from the environment variable `name` (PARAGON_RIGCTLD, PARAGON_XMLRPC): nothing
// when it is not set; raises ProgramEnd with the reason when it is not an address.
std::optional<ListenAddress> listenAddressFromEnvironment(std::string_view name);

}  // namespace paragon
