// `quenmora screenshot`: an editor component drawn offscreen into a PNG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

extern const char* const kScreenshotHelp;

int runScreenshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qm::cli
