// The fonts the windows were designed with, or the closest faces the machine has.
#pragma once

#include <QFont>

namespace zandle::shell {

// The 8 point sans serif face that the dialog windows' places were chosen for.
QFont dialogFont();

// Times New Roman at a size, or a serif face with its metrics.
QFont timesNewRoman(double points);

// Arial at a size, or a sans serif face with its metrics.
QFont arial(double points);

} // namespace zandle::shell
