// The deletion marks of the snippet store: the Delete value of ZANDLE.INI.
#pragma once

#include <QString>

#include <vector>

namespace zandle::libraries {

// The Delete value is a list of record numbers, each followed by a comma, in
// the order of marking ("5,5,9,"). The value is written by the add-in but may
// have been edited by hand or cut at the read limit, so reading it takes only
// what it clearly names: a piece between commas that is a decimal number
// from 1 to 32767 (blanks around it allowed) and is followed by a comma.
// Anything else (letters, signs, 0, a number out of range, an empty piece,
// the text after the last comma, which may be a number cut short) names no
// record and is passed over. The value read for a missing key, "NotFound",
// is one such piece.
namespace marks {

// The text the value is read with when the key is missing.
inline constexpr char missingValue[] = "NotFound";

// The record numbers the value clearly names, in its order, repeats kept.
std::vector<int> parse(const QString &value);

// The value after marking one more record: the number and a comma appended,
// or the number and a comma alone when the value is empty or the key was
// missing. Text after the last comma is dropped first, so that it cannot
// run into the new number ("5,1" and 7 give "5,7,", not "5,17,").
QString add(const QString &value, int recordNumber);

} // namespace marks

} // namespace zandle::libraries
