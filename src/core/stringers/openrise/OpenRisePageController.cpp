#include "stringers/openrise/OpenRisePageController.h"

#include "Session.h"
#include "stringers/StairDesigns.h"
#include "pages/FieldChecks.h"
#include "stringers/openrise/OpenRiseStringer.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <cmath>

namespace torvelix {

const char* OpenRiseToolProblem(const StringerSettings& settings)
{
    const Bits& bits = settings.bits;
    // A tool number below 1 names no tool in the changer (T-1 would load tool 9 in the Z
    // head): it counts as no tool at all.
    if (bits.openRiseCutoffTool < 1)
        return "No Cutoff Tool Selected, Check Configuration Tab.";
    if (!(bits.openRiseCutoffRadius > 0.0f))
        return "Cutoff Tool Must Have a Positive Diameter, Check Configuration Tab.";
    if (bits.openRiseStepTool < 1)
        return "No Step Bit Selected, Check Configuration Tab.";
    if (!(bits.openRiseStepRadius > 0.0f))
        return "Step Bit Must Have a Positive Diameter, Check Configuration Tab.";
    return nullptr;
}

COpenRisePageController::COpenRisePageController(Session& session, Operator& op)
    : StairPageController(session, op, session.pages.openRise, kOpenRisePage)
{
}

const std::vector<PageFieldSpec>& COpenRisePageController::validationOrder() const
{
    using Kind = PageFieldSpec::Kind;
    static const std::vector<PageFieldSpec> order = {
        {FieldId::StringerType, Kind::List, "Stringer Types"},
        {FieldId::Material, Kind::List, "Material Types"},
        {FieldId::Fixture, Kind::List, "Fixture Positions"},
        {FieldId::Rises, Kind::Integer, "Number of Rises"},
        {FieldId::RiseHeight, Kind::Real, "Rise Height"},
        {FieldId::RoughCut, Kind::Real, "Rough Cut"},
        {FieldId::BottomCut, Kind::List, "Bottom Cut"},
        {FieldId::BottomExtra, Kind::Real, "Bottom Extra Material"},
        {FieldId::TopCut, Kind::List, "Top Cut"},
        {FieldId::TopExtra, Kind::Real, "Top Extra Material"},
        {FieldId::Lander, Kind::List, "Route For Lander"},
        {FieldId::BottomAllowance, Kind::Real, "Bottom Allowance"},
        {FieldId::TopAllowance, Kind::Real, "Top Allowance"},
        {FieldId::StringersToCut, Kind::Integer, "Stringers To Cut"},
    };
    return order;
}

void COpenRisePageController::fillOwnLists()
{
    m_fields.setItems(FieldId::TopCut, {"REG", "NONE"});
    m_fields.setItems(FieldId::BottomCut, {"REG", "VERT", "NONE"});
    m_fields.setItems(FieldId::Lander, {"YES", "NO"});
}

int* COpenRisePageController::integerTarget(FieldId id)
{
    if (id == FieldId::Lander)
        return &m_job.lander;
    return StairPageController::integerTarget(id);
}

bool COpenRisePageController::generate(const std::optional<std::filesystem::path>& file)
{
    return bool(GenerateOpenRiseStringer(m_session, m_job, {.file = file, .pageRun = true}));
}

void COpenRisePageController::FillControls()
{
    StairPageController::FillControls();
    m_fields.setText(FieldId::Clearance, cformat("%.3f", static_cast<double>(m_clearance)));
}

bool COpenRisePageController::refuse(FieldId id, const char* message)
{
    // The text stays for the operator to mend and the job keeps the field's last valid
    // value; the page is invalid until it reads.
    m_operator.focusField(id);
    m_operator.message(message);
    markInvalid(id, message);
    return false;
}

bool COpenRisePageController::ReadAndValidate()
{
    // The three lengths of the stair are refused at 0 while a recompute validates (the
    // edit-check flag the Miter Rise page shares) and while a Run checks its job.
    const bool zeroRefused = m_session.pages.editCheck || m_runCheck;
    struct Check {
        FieldId id;
        PageFieldSpec::Kind kind;
        const char* message; // nullptr: a list, read without a message
        bool positive;       // also refused at 0 or less when zeroRefused
        const char* label = nullptr; // the field's name in a message about its range
    };
    using Kind = PageFieldSpec::Kind;
    static const Check checks[] = {
        {FieldId::StringerType, Kind::List, nullptr, false},
        {FieldId::Material, Kind::List, nullptr, false},
        {FieldId::Fixture, Kind::List, nullptr, false},
        {FieldId::Rises, Kind::Integer, "Number of Rises must be positive.", true, "Number of Rises"},
        {FieldId::RiseHeight, Kind::Real, "Rise Height must be positive.", true, "Rise Height"},
        {FieldId::RoughCut, Kind::Real, "Rough Cut must be positive.", true, "Rough Cut"},
        {FieldId::BottomCut, Kind::List, nullptr, false},
        {FieldId::BottomExtra, Kind::Real, "Bottom Extra Material must be positive.", false, "Bottom Extra Material"},
        {FieldId::TopCut, Kind::List, nullptr, false},
        {FieldId::TopExtra, Kind::Real, "Top Extra Material must be positive.", false, "Top Extra Material"},
        {FieldId::Lander, Kind::List, nullptr, false},
        {FieldId::BottomAllowance, Kind::Real, "Bottom Allowance must be positive.", false, "Bottom Allowance"},
        {FieldId::TopAllowance, Kind::Real, "Top Allowance must be positive.", false, "Top Allowance"},
    };
    for (const Check& check : checks) {
        if (check.kind == Kind::List) {
            *integerTarget(check.id) = m_fields.selection(check.id);
            if (check.id == FieldId::StringerType)
                m_job.stringersPerProgram = m_job.stringerType == 0 ? 2 : 1;
            continue;
        }
        const std::string& text = m_fields.text(check.id);
        // The lengths read as inches, decimals or fractions; the count as digits.
        const std::optional<double> value = check.kind == Kind::Integer
            ? (CheckNumberText(text, false) ? std::optional<double>(cAtof(text.c_str())) : std::nullopt)
            : ReadInchesText(text);
        if (!value && check.kind == Kind::Real)
            return refuse(check.id, InchTextMessage(check.label).c_str());
        if (!value || *value < 0.0)
            return refuse(check.id, check.message);
        if (refuseOutOfRange(check.id, check.label, *value))
            return false;
        markValid(check.id);
        bool atOrBelowZero = false;
        if (check.kind == Kind::Integer) {
            int& target = *integerTarget(check.id);
            target = cAtoi(text.c_str());
            atOrBelowZero = target <= 0;
        } else {
            float& target = *realTarget(check.id);
            target = toFloat(*value);
            atOrBelowZero = !(target > 0.0f);
        }
        if (check.positive && zeroRefused && atOrBelowZero)
            return refuse(check.id, check.message);
    }
    // Stringers To Cut: a text that is not a number counts as 0, without a message.
    const std::string& stringers = m_fields.text(FieldId::StringersToCut);
    if (CheckNumberText(stringers, false)) {
        m_session.pages.stringersToCut = cAtoi(stringers.c_str());
    } else {
        m_session.pages.stringersToCut = 0;
        m_fields.setText(FieldId::StringersToCut, "0");
    }
    return true;
}

void COpenRisePageController::ReadLengths()
{
    // Quietly first: a text that is not a positive number counts as 0; a number beyond
    // its range leaves the job as it was and is refused by the recompute below.
    const QuietLengths read = readLengthsQuietly();
    if (read.unreadable)
        return; // nothing is computed from text that does not read

    // Then the clearance, which needs every field.
    const float noseLength = m_session.stringer.openRisePage.noseLength;
    const std::vector<Material>& materials = m_session.stringer.materials;
    // A field refused here keeps its text: no recompute follows to refuse it again.
    if (!ReadAndValidate())
        return;
    if (m_job.riseHeight != 0.0f && m_job.run != 0.0f && noseLength != 0.0f
        && m_job.material >= 0 && static_cast<size_t>(m_job.material) < materials.size()) {
        const double width = materials[static_cast<size_t>(m_job.material)].width;
        const double theta = static_cast<float>(
            std::atan2(static_cast<double>(m_job.riseHeight), static_cast<double>(m_job.run)));
        const double sinT = std::sin(theta);
        const double housing = static_cast<double>(m_job.run) + noseLength;
        m_clearance = toFloat(sinT * (width / sinT - housing) / 2.0);
        FillControls();
    }
    if (read.outOfRange || (m_job.rises > 0 && m_job.riseHeight > 0.0f && m_job.run > 0.0f))
        Recompute();
    else
        clearFigures();
}

void COpenRisePageController::Recompute()
{
    m_session.pages.editCheck = true;
    if (!ReadAndValidate())
        return; // the flag stays set
    m_session.pages.editCheck = false;
    // The common recompute: no list entry, no preview; otherwise the preview and the
    // material length.
    StairPageController::Recompute();
}

void COpenRisePageController::editLeft(FieldId id)
{
    switch (id) {
    case FieldId::Rises:
    case FieldId::RiseHeight:
    case FieldId::RoughCut:
    case FieldId::BottomAllowance:
    case FieldId::TopAllowance:
    case FieldId::BottomExtra:
    case FieldId::TopExtra:
        ReadLengths();
        break;
    default:
        break; // Stringers To Cut is read by the next validation
    }
}

bool COpenRisePageController::run()
{
    // Both bits must be configured before anything is written.
    if (const char* problem = OpenRiseToolProblem(m_session.stringer)) {
        m_operator.message(problem);
        return false;
    }
    m_runCheck = true;
    const bool written = StairPageController::run();
    m_runCheck = false;
    return written;
}

std::optional<StairDesign> COpenRisePageController::stairDesign() const
{
    return StairDesignFor(WriterFamily::OpenRise, m_job, m_session.stringer, m_session.setup.floorAllowance);
}

} // namespace torvelix
