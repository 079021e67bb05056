/*
 * Fits the shared stair page to open stringers: it supplies the order of the field checks, the
 * entries of the two cut lists, the generator call and the stair design. The job the base class
 * holds feeds both the generator and the design, while the bit comes from the session's open page
 * settings.
 */
#include "stringers/open/OpenPageController.h"

#include "Session.h"
#include "stringers/StairDesigns.h"
#include "stringers/open/OpenStringer.h"

namespace torvelix {

COpenPageController::COpenPageController(Session& session, Operator& op)
    : StairPageController(session, op, session.pages.open, kOpenPage)
{
}

const std::vector<PageFieldSpec>& COpenPageController::validationOrder() const
{
    using Kind = PageFieldSpec::Kind;
    // Built once, so the returned reference stays valid after the call.
    static const std::vector<PageFieldSpec> order = {
        {FieldId::StringerType, Kind::List, "Stringer Types"},
        {FieldId::Material, Kind::List, "Material Types"},
        {FieldId::Fixture, Kind::List, "Fixture Positions"},
        {FieldId::Rises, Kind::Integer, "Number of Rises"},
        {FieldId::RiseHeight, Kind::Real, "Rise Height"},
        {FieldId::RoughCut, Kind::Real, "Rough Cut (run)"},
        {FieldId::BottomCut, Kind::List, "Bottom Cut"},
        {FieldId::BottomExtra, Kind::Real, "Bottom Extra Material"},
        {FieldId::TopCut, Kind::List, "Top Cut"},
        {FieldId::TopExtra, Kind::Real, "Top Extra Material"},
        {FieldId::BottomAllowance, Kind::Real, "Bottom Allowance"},
        {FieldId::TopAllowance, Kind::Real, "Top Allowance"},
        {FieldId::StringersToCut, Kind::Integer, "Stringers to Cut"},
    };
    return order;
}

void COpenPageController::fillOwnLists()
{
    // A cut is known by its position in the list, so both lists must keep the order of OpenTopCut
    // and OpenBottomCut: BULLNOSE is 1, which sets the first riser back 0.25.
    m_fields.setItems(FieldId::TopCut, {"REG", "NONE"});
    m_fields.setItems(FieldId::BottomCut, {"REG", "BULLNOSE", "NONE"});
}

bool COpenPageController::generate(const std::optional<std::filesystem::path>& file)
{
    // An empty file makes the same call record the moves for the preview instead of writing a
    // program.
    return bool(GenerateOpenStringer(m_session, m_job, {.file = file, .pageRun = true}));
}

// Hands over the radius alone; the tool number stays in openPage.
void COpenPageController::onLeaving()
{
    // The miter line of stringer.ini carries the open bit from here on.
    m_session.stringer.bits.miterRadius = m_session.stringer.openPage.bitRadius;
}

std::optional<StairDesign> COpenPageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::Open, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
