#pragma once
// A batch layout whose program leaves the table: two settings of one board cut a layout
// of one stringer (or one pair) only, the Run writing setting 1 and then setting 2; a
// layout of several stringers on such a board is refused, naming the record that leaves
// the table and why.

#include "check/ProgramCheck.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

struct BatchRecord;
struct Session;
struct PageSession;

// The index of the layout's one stringer to cut (box or miter rise, one board or a
// pair's two) when its checked program leaves the table's far end: the layout a Run can
// cut in two settings. None when the program stays on the table or the layout cuts
// several stringers.
std::optional<int> TwoSettingsRecord(const Session& session, const std::vector<BatchRecord>& layout,
                                     const CheckResult& check);

// For a layout of one stringer whose checked program leaves the table, the check's
// summary in board terms with the offer: "This stringer needs 236.259 in of board; the
// table holds 190.000 in above the fixture (Y 2.000 to 192.000). It can be cut in two
// settings." Other checks stay as they are.
void NoteLayoutTooLong(PageSession& session, const std::vector<BatchRecord>& layout, int fixture, CheckResult& check);

// Why the layout cannot be cut as it stands when its checked program leaves the table's
// far end, and how it can; empty when it stays on the table. A layout of one stringer
// is cut in two settings; in a layout of several, the stringer named is the one whose
// own board is longer than the table holds above fixture (the first such), else the
// layout's last, the one the far end holds. The check's errors refuse the program then,
// as any check's errors do.
std::string LayoutSettingsRefusal(PageSession& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                                  int fixture, const CheckResult& check);

} // namespace torvelix
