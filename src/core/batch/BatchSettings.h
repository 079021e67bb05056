#pragma once
// A batch layout whose program leaves the table: two settings of one board cut a layout
// of one stringer (or one pair) only, and that on the stringer's own page, where the Run
// writes setting 1 and then setting 2; a layout of several stringers on such a board is
// refused, naming the record that leaves the table and why.

#include "check/ProgramCheck.h"

#include <string>
#include <vector>

namespace torvelix {

struct BatchRecord;
struct Session;

// Why the layout cannot be cut as it stands when its checked program leaves the table's
// far end, and how it can (the stringer it names is the layout's last, the one the far
// end holds); empty when it stays on the table. The check's errors refuse the program
// then, as any check's errors do.
std::string LayoutSettingsRefusal(const Session& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                                  const CheckResult& check);

} // namespace torvelix
