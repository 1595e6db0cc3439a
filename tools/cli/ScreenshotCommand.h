// `quenmora screenshot`: an editor component drawn offscreen into a PNG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qmcli {

extern const char* const kScreenshotHelp;

int runScreenshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qmcli
