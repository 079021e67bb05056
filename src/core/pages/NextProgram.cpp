/*
 * Gathers all that a stringer page's program is made from into one value that can be compared with
 * ==. The page's rows are flattened into a single string, and the job, settings and fixture
 * positions are copied beside it.
 */
#include "pages/NextProgram.h"

#include "settings/ShopFile.h"
#include "shared/PageDescription.h"
#include "shared/PageFields.h"
#include "shared/PageSession.h"

namespace torvelix {

ProgramInputs CurrentProgramInputs(const PageSession& session, PageFields& fields, const PageDescription& page,
                                   const StairJob& job)
{
    ProgramInputs inputs;
    for (const PageRowDescription& row : page.rows) {
        if (DescribeField(row.id).kind == FieldKind::Shown || row.id == FieldId::ShiftDistance)
            continue;
        const FieldState& state = fields[row.id];
        inputs.fields += state.text;
        // The two separators keep neighbours apart: without them text "1" with selection 12 and
        // text "11" with selection 2 would both read "112".
        inputs.fields += '\x1f';
        inputs.fields += std::to_string(state.selection);
        inputs.fields += '\x1e';
    }
    inputs.job = job;
    inputs.setup = session.setup;
    inputs.setup.lastPage = 0; // which page the window shows changes no program
    inputs.stringer = session.stringer;
    // The shop settings are compared as the text of their file.
    inputs.shop = FormatShopFile(session.shop);
    inputs.boxFixtureY = session.pages.boxFixtureY;
    inputs.miterFixtureY = session.pages.miterFixtureY;
    return inputs;
}

} // namespace torvelix
