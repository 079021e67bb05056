#pragma once
// What each stringer page is made of, written once: every field as it is wherever it
// stands (kind, the window's label, the name its messages give, unit, range, list
// entries, the command line's option), and per page the rows the window shows, the
// order the page's checks read them in and its buttons. The page's controller, the
// window and the command line all take their pages from here.

#include "shared/PageFields.h"
#include "util/Limits.h"

#include <optional>
#include <string>
#include <vector>

namespace torvelix {

// The buttons some pages add to Run, Configuration and Setup.
enum class PageButton { ShiftStringer, ClearYPosition, ReturnStringer };

// Page indices, also kept in LASTPAGE.
enum PageIndex : int { kBoxPage = 0, kOpenPage = 1, kMiterRisePage = 2, kOpenRisePage = 3, kBatchPage = 4 };

enum class FieldKind {
    List,   // a list: its entries, or the materials and fixtures of the settings
    Count,  // an edit of digits
    Length, // an edit of inches, as a decimal or a fraction
    Shown,  // an edit the page fills and the operator only reads
};

// How a command-line option reaches its field.
enum class OptionEntry {
    None,  // the field has no option
    Word,  // a list entry chosen by its word
    Index, // a list entry chosen by its number (0 is the first)
    Edit,  // the edit's text, then the field is left: the page recomputes
    Quiet, // the edit's text; leaving the field starts no recompute
};

// One field, the same on every page that has it.
struct FieldDescription {
    FieldId id;
    FieldKind kind;
    const char* name;  // the widget's name ("riseHeight")
    const char* row;   // the window's label ("Rise Height:")
    const char* label; // the name the field's messages give ("Rise Height"); nullptr: none
    const char* unit = nullptr;
    std::optional<Limit> limit = std::nullopt; // the range its value must lie in
    std::vector<std::string> items = {};       // a list's entries where no page has its own
    const char* option = nullptr;              // "--rise"
    OptionEntry entry = OptionEntry::None;
    const char* tip = nullptr; // what the field is for, where its label does not say it
};

// A field of one page, with what that page says of it in its own words.
struct PageRowDescription {
    FieldId id;
    const char* label = nullptr;           // the page's name for it in messages (else the field's)
    std::vector<std::string> items = {};   // the page's own list entries (else the field's)
    bool quiet = false;                    // leaving the edit starts no recompute: it is read when used
};

// How a page reads its numbers. Numbers: a count or a length that does not read is
// refused with "must be a positive number." (or the inch message). Positive: with
// "must be positive." (or the inch message); while the page asks for it the number of
// rises, the rise and the run must also be above 0, and Stringers To Cut that is no
// number counts as 0, quietly.
enum class CheckRule { Numbers, Positive };

struct PageDescription {
    PageIndex page;
    const char* command;             // the command line's name for the page ("box")
    std::vector<PageRowDescription> rows; // the window's rows, top to bottom
    std::vector<FieldId> checks;     // the fields a validation reads, in its order
    CheckRule rule;
    std::vector<PageButton> buttons; // beside Run, Configuration and Setup
    bool yPosition;                  // the command line places the stringer on the fixture
};

// Every field, by id.
const FieldDescription& DescribeField(FieldId id);
// The four stringer pages, by page index (kBoxPage ... kOpenRisePage).
const PageDescription& DescribePage(int page);
const std::vector<PageIndex>& StringerPages();
// The options every page command takes, in the order its usage lists them.
const std::vector<FieldId>& JobOptionFields();

// The page's row of the field; nullptr where the page has none.
const PageRowDescription* FindRow(const PageDescription& page, FieldId id);
// The name the page's messages give the field: the page's own, else the field's;
// nullptr for a field no message names.
const char* FieldLabelOn(const PageDescription& page, FieldId id);
// The entries of a list the page fills itself (empty: the settings fill it).
const std::vector<std::string>& ListItemsOn(const PageDescription& page, FieldId id);

} // namespace torvelix
