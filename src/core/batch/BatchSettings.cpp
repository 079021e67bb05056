#include "batch/BatchSettings.h"

#include "Session.h"
#include "batch/BatchJobFile.h"
#include "shared/PageCheck.h"
#include "util/CText.h"

namespace torvelix {

std::string LayoutSettingsRefusal(const Session& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                                  const CheckResult& check)
{
    const CheckShop shop = SessionCheckShop(session);
    if (!check.figures.anyTableY || !(check.figures.maxTableY > shop.maxY + kTableTolerance))
        return {};
    // The stringers the layout cuts, in the order they lie along the board: the last
    // one reaches past the table's end.
    std::vector<size_t> cut;
    for (size_t i = 0; i < layout.size(); ++i) {
        const BatchRecord& r = layout[i];
        if (r.runFlag == kRunFlagRun && (r.cutType == kBatchBox || r.cutType == kBatchMiterRise))
            cut.push_back(i);
    }
    if (cut.empty())
        return {};
    const BatchRecord& last = layout[cut.back()];
    const char* page = last.cutType == kBatchBox ? "Box" : "Miter Rise";
    if (cut.size() == 1) {
        // One stringer (or one pair): the two settings are its page's, where the slide is
        // registered and proven before anything is written.
        return cformat("Layout %d, stringer %d (%s) reaches Y %.3f, past the table's end at Y %.3f: cut it in two "
                       "settings on the %s page (Return Stringer brings it back to the batch), where the Run "
                       "writes setting 1 and then setting 2.",
                       layoutIndex + 1, static_cast<int>(cut.back()) + 1, last.job.c_str(), check.figures.maxTableY,
                       shop.maxY, page);
    }
    return cformat("Layout %d, stringer %d (%s) reaches Y %.3f, past the table's end at Y %.3f, and the layout holds "
                   "%d stringers: two settings cut a layout of one stringer (or one pair) only. Plan the layouts "
                   "again so that this stringer has a board of its own.",
                   layoutIndex + 1, static_cast<int>(cut.back()) + 1, last.job.c_str(), check.figures.maxTableY,
                   shop.maxY, static_cast<int>(cut.size()));
}

} // namespace torvelix
