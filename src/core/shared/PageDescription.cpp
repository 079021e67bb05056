/*
 * Keeps two constant tables, one of fields and one of stringer pages, and answers lookups in them.
 * A page row or check names a field only by its id, and the lookups join the two: FieldLabelOn and
 * ListItemsOn take the page's own wording where its row has one and fall back to the field's entry
 * otherwise. Both tables are built on first use and never change afterwards, so the references and
 * pointers handed out from them stay good while the program runs.
 */
#include "shared/PageDescription.h"

#include <algorithm>
#include <map>

namespace torvelix {

namespace {

// Shared by the lengths and the shown figures measured in inches; counts, lists and the
// configuration file carry nullptr instead.
constexpr const char* kInches = "in";

// Entries are positional: id, kind, widget name, window label, message label, unit, limit, list
// items, option, option entry, tip. Members left off the end take the defaults of
// FieldDescription, so an entry that needs only a tip must still spell out everything before it.
// DescribeField finds entries by id, so their order here does not matter, but a second entry with
// the same id would never be reached.
const std::vector<FieldDescription>& Fields()
{
    using K = FieldKind;
    using E = OptionEntry;
    static const std::vector<FieldDescription> fields = {
        {FieldId::StringerType, K::List, "stringerType", "Stringer Types:", "Stringer Types", nullptr,
         std::nullopt, {"BOTH", "LEFT", "RIGHT"}, "--type", E::Word,
         "BOTH cuts a left and a right stringer in one program; LEFT or RIGHT cuts one."},
        {FieldId::Material, K::List, "material", "Material Types:", "Material Types", nullptr, std::nullopt, {},
         "--material", E::Index},
        {FieldId::Fixture, K::List, "fixture", "Fixture Positions:", "Fixture Positions", nullptr, std::nullopt,
         {}, "--fixture", E::Index, "Where the board lies on the table (the fixture positions in Setup)."},
        {FieldId::Rises, K::Count, "rises", "Number of Rises:", "Number of Rises", nullptr, Limit::Rises, {},
         "--rises", E::Edit},
        {FieldId::RiseHeight, K::Length, "riseHeight", "Rise Height:", "Rise Height", kInches, Limit::RiseHeight,
         {}, "--rise", E::Edit, "One rise, floor to floor divided by the rises: inches as 7.375 or 7 3/8."},
        {FieldId::RoughCut, K::Length, "roughCut", "Rough Cut:", "Rough Cut (run)", kInches, Limit::Run, {},
         "--run", E::Edit, "The run: how far each step goes in, riser face to riser face (inches)."},
        {FieldId::TopCut, K::List, "topCut", "Top Cut:", "Top Cut", nullptr, std::nullopt, {}, "--top-cut",
         E::Word},
        {FieldId::TopExtra, K::Length, "topExtra", "Top Extra Material:", "Top Extra Material", kInches,
         Limit::ExtraMaterial, {}, "--top-extra", E::Edit},
        {FieldId::TopAllowance, K::Length, "topAllowance", "Top Allowance:", "Top Allowance", kInches,
         Limit::Allowance, {}, "--top-allowance", E::Edit},
        {FieldId::BottomCut, K::List, "bottomCut", "Bottom Cut:", "Bottom Cut", nullptr, std::nullopt, {},
         "--bottom-cut", E::Word},
        {FieldId::BottomExtra, K::Length, "bottomExtra", "Bottom Extra Material:", "Bottom Extra Material",
         kInches, Limit::ExtraMaterial, {}, "--bottom-extra", E::Edit},
        {FieldId::BottomAllowance, K::Length, "bottomAllowance", "Bottom Allowance:", "Bottom Allowance", kInches,
         Limit::Allowance, {}, "--bottom-allowance", E::Edit},
        {FieldId::MaterialLength, K::Shown, "materialLength", "Material Length Required:", nullptr, kInches,
         std::nullopt, {}, nullptr, E::None,
         "The board the program needs: the farthest up the table it cuts, from the fixture's start."},
        // Leaving the stringers field starts no recompute.
        {FieldId::StringersToCut, K::Count, "stringersToCut", "Stringers To Cut:", "Stringers to Cut", nullptr,
         Limit::StringersToCut, {}, "--stringers", E::Quiet,
         "How many stringers the controller's job list (jobs.tap) asks it to cut from this program; "
         "empty or 0 lists the program without a count."},
        {FieldId::ConfigurationFile, K::Shown, "configurationFile", "Configuration File:", nullptr, nullptr,
         std::nullopt, {}, nullptr, E::None, "The configuration file last loaded or saved under Configuration."},
        {FieldId::RiserMaterial, K::List, "riserMaterial", "Riser Material:", "Riser Material", nullptr,
         std::nullopt, {"SOLID", "PLY"}, "--riser", E::Word},
        {FieldId::OffsetAmount, K::Length, "offsetAmount", "Offset Amount:", "Offset Amount", kInches,
         Limit::Offset, {}, "--offset-amount", E::Edit},
        {FieldId::ShimAmount, K::Length, "shimAmount", "Shim Amount:", "Shim Amount", kInches, Limit::Offset, {},
         "--shim-amount", E::Edit},
        // Typed in the window for Shift Stringer; the command line places the stringer
        // with --y-position instead.
        {FieldId::ShiftDistance, K::Length, "shiftDistance", "Distance To Shift Stringer:", "Distance to Shift",
         kInches, Limit::Amount, {}, nullptr, E::None,
         "Shift Stringer moves the next stringer this far up the same board; after a Run it holds the "
         "length just cut."},
        {FieldId::FixedTopWidth, K::Length, "fixedTopWidth", "Fixed Top Width:", "Fixed Length for top run",
         kInches, Limit::TopWidth, {}, "--top-width", E::Edit},
        {FieldId::Clearance, K::Shown, "clearance", "Clearance:", nullptr, kInches, std::nullopt, {}, nullptr,
         E::None,
         "Worked out from the job: the distance, square to the board, from either end of a tread "
         "housing to a board edge."},
        {FieldId::Lander, K::List, "lander", "Route For Lander:", "Route For Lander", nullptr, std::nullopt,
         {"YES", "NO"}, "--lander", E::Word},
    };
    return fields;
}

using F = FieldId;

// Each page index stands twice, as the map's key and as the first member of the description, and
// the two must agree. After it come the command, the rows, the fields to check, the check rule,
// the buttons and whether the page takes a Y position. The batch page has no entry.
const std::map<int, PageDescription>& Pages()
{
    // Copied into the box and miter rise pages when the map is built; these are also the two pages
    // with yPosition set.
    const std::vector<PageButton> shiftButtons = {PageButton::ShiftStringer, PageButton::ClearYPosition,
                                                  PageButton::ReturnStringer};
    // A row such as {F::Rises} takes everything from the field's entry; named members override
    // single points, as the miter rise page does with the label "Rough Cut". The checks are a list
    // of their own and not the rows in order: the box page shows Top Cut before Bottom Cut but
    // checks Bottom Cut first. A new row is therefore not validated until its field is added to
    // the checks as well, and shown fields such as MaterialLength stay out of them.
    static const std::map<int, PageDescription> pages = {
        {kBoxPage,
         {kBoxPage,
          "box",
          {{F::StringerType},
           {F::Material},
           {F::Fixture},
           {F::RiserMaterial},
           {F::Rises},
           {F::RiseHeight},
           {F::RoughCut},
           {.id = F::TopCut, .items = {"REG", "WINDER", "NOSE", "NO NOSE", "NONE"}},
           {F::TopAllowance},
           {.id = F::BottomCut, .items = {"REG", "CSFWN", "STD", "WINDER", "OPEN", "NONE"}},
           {F::BottomAllowance},
           {F::OffsetAmount},
           {F::ShimAmount},
           {F::MaterialLength},
           // The distance to shift and the stringers to cut are only read when used.
           {.id = F::ShiftDistance, .quiet = true},
           {.id = F::StringersToCut, .quiet = true},
           {F::ConfigurationFile}},
          // The offset and shim amounts are read with the bottom cut they belong to.
          {F::StringerType, F::Material, F::Fixture, F::RiserMaterial, F::Rises, F::RiseHeight, F::RoughCut,
           F::BottomCut, F::TopCut, F::BottomAllowance, F::TopAllowance, F::StringersToCut},
          CheckRule::Numbers,
          shiftButtons,
          true}},
        {kOpenPage,
         {kOpenPage,
          "open",
          {{F::StringerType},
           {F::Material},
           {F::Fixture},
           {F::Rises},
           {F::RiseHeight},
           {F::RoughCut},
           {.id = F::TopCut, .items = {"REG", "NONE"}},
           {F::TopExtra},
           {F::TopAllowance},
           {.id = F::BottomCut, .items = {"REG", "BULLNOSE", "NONE"}},
           {F::BottomExtra},
           {F::BottomAllowance},
           {F::MaterialLength},
           {F::StringersToCut},
           {F::ConfigurationFile}},
          {F::StringerType, F::Material, F::Fixture, F::Rises, F::RiseHeight, F::RoughCut, F::BottomCut,
           F::BottomExtra, F::TopCut, F::TopExtra, F::BottomAllowance, F::TopAllowance, F::StringersToCut},
          CheckRule::Numbers,
          {},
          false}},
        {kMiterRisePage,
         {kMiterRisePage,
          "miterrise",
          {{F::StringerType},
           {F::Material},
           {F::Fixture},
           {F::Rises},
           {F::RiseHeight},
           {.id = F::RoughCut, .label = "Rough Cut"},
           {.id = F::TopCut, .items = {"REG", "NONE", "WRAP", "CUT"}},
           {F::TopExtra},
           {F::TopAllowance},
           {F::FixedTopWidth},
           {.id = F::BottomCut, .items = {"REG", "BULLNOSE", "NONE", "LONGCUT"}},
           {F::BottomExtra},
           {F::BottomAllowance},
           // The shift distance is only read by Shift Stringer: typing it changes no program.
           {.id = F::ShiftDistance, .quiet = true},
           {F::MaterialLength},
           {F::StringersToCut},
           {F::ConfigurationFile}},
          // The Fixed Top Width and the Stringers To Cut follow these, each with a rule of
          // its own.
          {F::StringerType, F::Material, F::Fixture, F::Rises, F::RiseHeight, F::RoughCut, F::BottomCut,
           F::BottomExtra, F::TopCut, F::TopExtra, F::BottomAllowance, F::TopAllowance},
          CheckRule::Positive,
          shiftButtons,
          true}},
        {kOpenRisePage,
         {kOpenRisePage,
          "openrise",
          {{F::StringerType},
           {F::Material},
           {F::Fixture},
           {F::Rises},
           {F::RiseHeight},
           {.id = F::RoughCut, .label = "Rough Cut"},
           {F::Clearance},
           {.id = F::TopCut, .items = {"REG", "NONE"}},
           {F::TopExtra},
           {F::TopAllowance},
           {.id = F::BottomCut, .items = {"REG", "VERT", "NONE"}},
           {F::BottomExtra},
           {F::BottomAllowance},
           {F::Lander},
           {F::MaterialLength},
           // Stringers To Cut is read by the next validation.
           {.id = F::StringersToCut, .label = "Stringers To Cut", .quiet = true},
           {F::ConfigurationFile}},
          {F::StringerType, F::Material, F::Fixture, F::Rises, F::RiseHeight, F::RoughCut, F::BottomCut,
           F::BottomExtra, F::TopCut, F::TopExtra, F::Lander, F::BottomAllowance, F::TopAllowance,
           F::StringersToCut},
          CheckRule::Positive,
          {},
          false}},
    };
    return pages;
}

} // namespace

const FieldDescription& DescribeField(FieldId id)
{
    const std::vector<FieldDescription>& fields = Fields();
    const auto found = std::find_if(fields.begin(), fields.end(), [id](const auto& field) { return field.id == id; });
    // Dereferenced without a test against end(), so a new FieldId needs its entry in Fields()
    // before anything asks for it.
    return *found; // every FieldId is described above
}

// at() throws std::out_of_range for an index without an entry, so kBatchPage (4) must not be
// passed here.
const PageDescription& DescribePage(int page)
{
    return Pages().at(page);
}

// Kept apart from the map in Pages(): a new stringer page has to be added to both, and each index
// listed here must be a key there for DescribePage to accept it.
const std::vector<PageIndex>& StringerPages()
{
    static const std::vector<PageIndex> pages = {kBoxPage, kOpenPage, kMiterRisePage, kOpenRisePage};
    return pages;
}

// Options that belong to one page alone, such as --riser, --lander or --top-width, are left out. A
// field listed here need not have a row on every page: the box page has none for TopExtra and
// BottomExtra, so FindRow gives nullptr for them there.
const std::vector<FieldId>& JobOptionFields()
{
    static const std::vector<FieldId> fields = {
        F::StringerType, F::Material,     F::Fixture,         F::Rises,    F::RiseHeight,    F::RoughCut,
        F::TopCut,       F::BottomCut,    F::TopAllowance,    F::BottomAllowance, F::TopExtra, F::BottomExtra,
        F::StringersToCut,
    };
    return fields;
}

// The pointer leads into page.rows, so it lasts only as long as the description passed in; with
// one from DescribePage that is the whole run.
const PageRowDescription* FindRow(const PageDescription& page, FieldId id)
{
    const auto found =
        std::find_if(page.rows.begin(), page.rows.end(), [id](const PageRowDescription& row) { return row.id == id; });
    return found == page.rows.end() ? nullptr : &*found;
}

// RoughCut reads "Rough Cut" on the miter rise page, whose row has its own label, and "Rough Cut
// (run)" on the box page, whose row has none. A field without a row on the page also gets the
// general label. MaterialLength has no label in either place, so callers must be ready for
// nullptr.
const char* FieldLabelOn(const PageDescription& page, FieldId id)
{
    const PageRowDescription* row = FindRow(page, id);
    return row && row->label ? row->label : DescribeField(id).label;
}

// TopCut on the open page gives REG and NONE from its row, while StringerType, whose rows list
// nothing, gives BOTH, LEFT and RIGHT from the field. An empty row list means "use the field's",
// so a page cannot use it to clear a field's entries.
const std::vector<std::string>& ListItemsOn(const PageDescription& page, FieldId id)
{
    const PageRowDescription* row = FindRow(page, id);
    // Both branches are const vectors that already exist, so the reference returned is to table
    // data and not to a temporary copy.
    return row && !row->items.empty() ? row->items : DescribeField(id).items;
}

} // namespace torvelix
