// The fields of a stringer page: filled from the job, read back into it by the page's
// checks (in the order its description gives, by its rule), and refused with their
// messages.

#include "pages/StairPageController.h"

#include "shared/PageSession.h"
#include "shared/FieldChecks.h"
#include "util/CText.h"
#include "util/InchText.h"

#include <type_traits>

namespace torvelix {

namespace {

// The lengths of the stair: refused at 0 while the page asks for it.
bool mustBeAboveZero(FieldId id)
{
    return id == FieldId::Rises || id == FieldId::RiseHeight || id == FieldId::RoughCut;
}

} // namespace

int* StairPageController::integerTarget(FieldId id)
{
    switch (id) {
    case FieldId::StringerType: return &m_job.stringerType;
    case FieldId::Material: return &m_job.material;
    case FieldId::Fixture: return &m_job.fixture;
    case FieldId::Rises: return &m_job.rises;
    case FieldId::TopCut: return &m_job.topCut;
    case FieldId::BottomCut: return &m_job.bottomCut;
    case FieldId::StringersToCut: return &m_session.pages.stringersToCut;
    case FieldId::RiserMaterial: return &m_job.riserMaterial;
    case FieldId::Lander: return &m_job.lander;
    default: return nullptr;
    }
}

float* StairPageController::realTarget(FieldId id)
{
    switch (id) {
    case FieldId::RiseHeight: return &m_job.riseHeight;
    case FieldId::RoughCut: return &m_job.run;
    case FieldId::TopExtra: return &m_job.topExtra;
    case FieldId::TopAllowance: return &m_job.topAllowance;
    case FieldId::BottomExtra: return &m_job.bottomExtra;
    case FieldId::BottomAllowance: return &m_job.bottomAllowance;
    default: return nullptr;
    }
}

void StairPageController::markInvalid(FieldId id, std::string message)
{
    m_invalid = FieldProblem{id, std::move(message)};
    m_lengthNote.clear();
    // No figure and no drawing of a job that is not the one the fields show.
    m_fields.setText(FieldId::MaterialLength, "");
    m_session.check.reset();
    m_session.simulation.reset();
    BeginPreview(m_session);
    ShowPreview(m_session);
}

void StairPageController::markValid(FieldId id)
{
    if (m_invalid && m_invalid->id == id)
        m_invalid.reset();
}

bool StairPageController::refuseOutOfRange(FieldId id, const char* label, double value)
{
    std::string problem = FieldRangeProblem(id, label, value);
    if (problem.empty())
        return false;
    m_operator.message(problem);
    m_operator.focusField(id);
    markInvalid(id, std::move(problem));
    return true;
}

void StairPageController::refuseUnreadable(FieldId id, std::string message)
{
    // The text stays for the operator to mend and the job keeps the field's last valid
    // value: nothing is computed, cut or saved from a 0 the text never said.
    m_operator.message(message);
    m_operator.focusField(id);
    markInvalid(id, std::move(message));
}

bool StairPageController::ReadIntegerField(FieldId id, const char* label, bool isSigned, int& target)
{
    const std::string& text = m_fields.text(id);
    if (CheckNumberText(text, isSigned)) {
        // Held against the range as a real: a count past the integer range is refused, not
        // cut short to one that fits.
        if (refuseOutOfRange(id, label, CAtof(text.c_str())))
            return false;
        target = CAtoi(text.c_str());
        markValid(id);
        return true;
    }
    refuseUnreadable(id, CFormat(isSigned ? kNumberMessage : kPositiveNumberMessage, label));
    return false;
}

std::optional<double> StairPageController::readText(FieldId id, bool isCount)
{
    const std::string& text = m_fields.text(id);
    ReadText& read = m_readTexts[id];
    if (read.text != text || read.isCount != isCount || read.text.empty()) {
        read.text = text;
        read.isCount = isCount;
        read.value = isCount ? (CheckNumberText(text, false) ? std::optional<double>(CAtof(text.c_str())) : std::nullopt)
                             : ReadInchesText(text);
    }
    return read.value;
}

bool StairPageController::ReadRealField(FieldId id, const char* label, bool isSigned, float& target)
{
    // Every real of a page is a length: inches as decimals or fractions.
    const std::optional<double> value = readText(id, false);
    if (!value) {
        refuseUnreadable(id, InchTextMessage(label));
        return false;
    }
    if (!isSigned && *value < 0.0) {
        refuseUnreadable(id, CFormat(kPositiveNumberMessage, label));
        return false;
    }
    if (refuseOutOfRange(id, label, *value))
        return false;
    target = ToFloat(*value);
    markValid(id);
    return true;
}

std::string StairPageController::fieldLabel(FieldId id) const
{
    const char* label = FieldLabelOn(m_page, id);
    return label ? label : "The value";
}

void StairPageController::fillSettingsLists()
{
    const StringerSettings& settings = m_session.stringer;
    std::vector<std::string> names;
    for (const Material& material : settings.materials)
        names.push_back(material.name);
    m_fields.setItems(FieldId::Material, names);
    m_fields.select(FieldId::Material, m_job.material);
    names.clear();
    for (const Fixture& fixture : settings.fixtures)
        names.push_back(fixture.name);
    m_fields.setItems(FieldId::Fixture, names);
    m_fields.select(FieldId::Fixture, m_job.fixture);
}

void StairPageController::FillControls()
{
    // The lists of fixed words (stringer types, the page's cuts); then the settings'.
    for (const PageRowDescription& row : m_page.rows) {
        if (DescribeField(row.id).kind == FieldKind::List && !ListItemsOn(m_page, row.id).empty())
            m_fields.setItems(row.id, ListItemsOn(m_page, row.id));
    }
    fillSettingsLists();

    for (FieldId id : m_page.checks) {
        if (id == FieldId::StringersToCut)
            continue; // keeps what was typed
        switch (DescribeField(id).kind) {
        case FieldKind::List:
            if (const int* value = integerTarget(id))
                m_fields.select(id, *value);
            break;
        case FieldKind::Count:
            if (const int* value = integerTarget(id))
                m_fields.setText(id, CFormat("%d", *value));
            break;
        case FieldKind::Length:
            if (const float* value = realTarget(id))
                m_fields.setText(id, ExactInchText(*value));
            break;
        case FieldKind::Shown:
            break;
        }
    }
    m_fields.setText(FieldId::MaterialLength, "");
    m_fields.setText(FieldId::ConfigurationFile, m_job.configurationFile);
}

bool StairPageController::ReadAndValidate()
{
    const bool zeroIsRefused = zeroRefused();
    for (FieldId id : m_page.checks) {
        if (DescribeField(id).kind == FieldKind::List) {
            if (int* target = integerTarget(id))
                *target = m_fields.selection(id);
            if (id == FieldId::StringerType)
                m_job.stringersPerProgram = m_job.stringerType == 0 ? 2 : 1;
            if (!readAfterList(id))
                return false;
            continue;
        }
        const bool read = m_page.rule == CheckRule::Numbers ? readNumber(id) : readPositive(id, zeroIsRefused);
        if (!read)
            return false;
    }
    return readAfterChecks();
}

bool StairPageController::readNumber(FieldId id)
{
    const char* label = FieldLabelOn(m_page, id);
    if (DescribeField(id).kind == FieldKind::Count) {
        int* target = integerTarget(id);
        return !target || ReadIntegerField(id, label, false, *target);
    }
    float* target = realTarget(id);
    return !target || ReadRealField(id, label, false, *target);
}

bool StairPageController::refusePositive(FieldId id, const std::string& message)
{
    // The text stays for the operator to mend and the job keeps the field's last valid
    // value; the page is invalid until it reads.
    m_operator.message(message);
    m_operator.focusField(id);
    markInvalid(id, message);
    return false;
}

bool StairPageController::readPositive(FieldId id, bool zeroIsRefused)
{
    if (id == FieldId::StringersToCut) {
        readStringersQuietly();
        return true;
    }
    const char* label = FieldLabelOn(m_page, id);
    const std::string& text = m_fields.text(id);
    const bool isCount = DescribeField(id).kind == FieldKind::Count;
    // The lengths read as inches, decimals or fractions; the count as digits.
    const std::optional<double> value = readText(id, isCount);
    if (!value && !isCount)
        return refusePositive(id, InchTextMessage(label));
    if (!value || *value < 0.0)
        return refusePositive(id, CFormat(kMustBePositiveMessage, label));
    if (refuseOutOfRange(id, label, *value))
        return false;
    markValid(id);
    bool atOrBelowZero = false;
    if (isCount) {
        int& target = *integerTarget(id);
        target = CAtoi(text.c_str());
        atOrBelowZero = target <= 0;
    } else {
        float& target = *realTarget(id);
        target = ToFloat(*value);
        atOrBelowZero = !(target > 0.0f);
    }
    if (zeroIsRefused && mustBeAboveZero(id) && atOrBelowZero)
        return refusePositive(id, CFormat(kMustBePositiveMessage, label));
    return true;
}

void StairPageController::readStringersQuietly()
{
    const std::string& stringers = m_fields.text(FieldId::StringersToCut);
    if (CheckNumberText(stringers, false)) {
        m_session.pages.stringersToCut = CAtoi(stringers.c_str());
    } else {
        m_session.pages.stringersToCut = 0;
        m_fields.setText(FieldId::StringersToCut, "0");
    }
}

void StairPageController::ReadSelections()
{
    m_job.stringerType = m_fields.selection(FieldId::StringerType);
    m_job.stringersPerProgram = m_job.stringerType == 0 ? 2 : 1;
    m_job.material = m_fields.selection(FieldId::Material);
    m_job.fixture = m_fields.selection(FieldId::Fixture);
    ReadLengths();
}

StairPageController::QuietLengths StairPageController::readLengthsQuietly()
{
    // Quietly: a text that is not a positive number counts as 0 and gives no message. A
    // number beyond its field's range leaves the job as it was; the recompute it asks
    // for refuses it with the field's message.
    bool outOfRange = false;
    bool unreadable = false;
    auto quiet = [this, &outOfRange, &unreadable](FieldId id, auto& target) {
        constexpr bool isCount = std::is_same_v<std::remove_reference_t<decltype(target)>, int>;
        const std::string& text = m_fields.text(id);
        const std::optional<double> read = readText(id, isCount);
        if (!read || *read < 0.0) {
            // No message box on every keystroke: the page is invalid, the message waits
            // beside the field, and the job keeps its last valid value.
            const std::string label = fieldLabel(id);
            markInvalid(id, !read && !isCount ? InchTextMessage(label) : CFormat(kPositiveNumberMessage, label.c_str()));
            unreadable = true;
            return;
        }
        const double value = *read;
        if (!FieldRangeProblem(id, "", value).empty()) {
            outOfRange = true;
            return;
        }
        markValid(id);
        if constexpr (isCount)
            target = CAtoi(text.c_str());
        else
            target = ToFloat(value);
    };
    quiet(FieldId::Rises, m_job.rises);
    quiet(FieldId::RiseHeight, m_job.riseHeight);
    quiet(FieldId::RoughCut, m_job.run);
    return {outOfRange, unreadable};
}

} // namespace torvelix
