// The filter's cutoff scale: parameter steps (0..63, modulation reaches beyond)
// to hertz.
#pragma once

namespace qm {

double cutoffHz(double step);

} // namespace qm
