#include "settings/SetupFile.h"

#include "settings/LineFields.h"
#include "settings/Password.h"
#include "util/CText.h"
#include "util/Limits.h"
#include "util/TextFile.h"

#include <functional>
#include <utility>

namespace torvelix {

namespace {

// One line of setup.ini after trimming: upper-cased for matching and for the values,
// and as typed, for the folder values that keep their case.
struct SetupLine {
    // Text values taken from here lose their typed case: "AppName=Stair Shop" is stored as "STAIR
    // SHOP".
    std::string upper;
    // Used for the three path settings. Its "=" must stand at the same index as in upper, because
    // applyLine looks for it there and cuts both strings at that place.
    std::string original;
};

SetupLine prepareLine(std::string_view raw)
{
    return {CleanSettingsLine(raw), CleanSettingsLine(raw, true)};
}

// One real of a setup line and the range it must lie in.
struct LimitedReal {
    // Points into the caller's MachineSetup and is written through during the scanReals call.
    float* target;
    Limit limit;
};

// Scans the letters' values; each within its range goes into its field, each beyond it
// is left out and named in refusal ("TABLE W must be between 0 and 2000 inches").
void scanReals(std::string value, std::string_view key, std::string_view letters,
               std::initializer_list<LimitedReal> fields, std::string& refusal)
{
    LetterFields slots = ScanLetterFields(value, letters);
    size_t i = 0;
    for (const LimitedReal& field : fields) {
        if (slots[i]) {
            const double number = CStrtod(slots[i]->c_str());
            if (InRange(field.limit, number)) {
                *field.target = ToFloat(number);
            } else {
                if (!refusal.empty())
                    refusal += "; ";
                refusal += OutOfRangeMessage(CFormat("%.*s %c", static_cast<int>(key.size()), key.data(), letters[i]),
                                             field.limit);
                refusal.pop_back();
            }
        }
        ++i;
    }
}

void scanColour(std::string value, Rgb& colour)
{
    LetterFields slots = ScanLetterFields(value, "RGB");
    int* fields[] = {&colour.r, &colour.g, &colour.b};
    for (size_t i = 0; i < 3; ++i) {
        if (slots[i])
            *fields[i] = CAtoi(slots[i]->c_str());
    }
}

// Applies one key=value line; false when the key is not one of setup.ini's.
bool applyLine(const SetupLine& line, MachineSetup& setup, std::string& refusal)
{
    const std::string& text = line.upper;
    const size_t equals = text.find('=');
    const std::string value = text.substr(equals + 1);
    const std::string originalValue = line.original.substr(equals + 1);
    const int integer = CStrtol(value.c_str(), 0);
    const float real = ToFloat(CStrtod(value.c_str()));
    // The line is upper-cased already, as the keys are.
    auto is = [&text](std::string_view key) { return std::string_view(text).starts_with(key); };

    // The keys of one value each: folders as written (their case kept), commands and
    // names upper-cased, flags and choices as whole numbers (0x10 is 16).
    const std::pair<std::string_view, std::string*> folders[] = {{"AUTORUNPATH=", &setup.autorunPath},
                                                                 {"INSTALLPATH=", &setup.installPath},
                                                                 {"CONTROLLERPATH=", &setup.controllerPath}};
    const std::pair<std::string_view, std::string*> texts[] = {
        {"APPNAME=", &setup.appName},         {"STARTCOMMAND=", &setup.startCommand},
        {"ENDCOMMAND=", &setup.endCommand},   {"LEFTVACOFF=", &setup.leftVacOff},
        {"RIGHTVACOFF=", &setup.rightVacOff},
    };
    const std::pair<std::string_view, int*> integers[] = {
        {"RUNACTION=", &setup.runAction}, {"LASTPAGE=", &setup.lastPage},       {"USEPASSWORD=", &setup.usePassword},
        {"USEYPOS=", &setup.useYPos},     {"PRINTLABELS=", &setup.printLabels}, {"VAC=", &setup.vac},
    };
    const auto take = [&is](const auto& keys, const auto& taken) {
        for (const auto& [key, target] : keys) {
            if (is(key)) {
                *target = taken;
                return true;
            }
        }
        return false;
    };
    if (take(folders, originalValue) || take(texts, value) || take(integers, integer))
        return true;
    // The preview's colours, each its R, G and B.
    const std::pair<std::string_view, Rgb*> colours[] = {
        {"MATERIAL=", &setup.materialColor}, {"BORDER=", &setup.borderColor}, {"CUTOFF=", &setup.cutoffColor},
        {"ROUTE=", &setup.routeColor},       {"MITER=", &setup.miterColor},
    };
    for (const auto& [key, colour] : colours) {
        if (is(key)) {
            scanColour(value, *colour);
            return true;
        }
    }

    if (is("TABLE=")) {
        scanReals(value, "TABLE", "XYWHB",
                  {{&setup.tableX, Limit::TablePosition}, {&setup.tableY, Limit::TablePosition},
                   {&setup.tableW, Limit::TableSize}, {&setup.tableH, Limit::TableSize},
                   {&setup.tableB, Limit::TableSize}},
                  refusal);
    } else if (is("MACHINETYPE=")) {
        setup.machineType = CAtoi(value.c_str());
    } else if (is("FLOORALLOWANCE=")) {
        if (InRange(Limit::Allowance, real)) {
            setup.floorAllowance = real;
        } else {
            refusal = OutOfRangeMessage("FLOORALLOWANCE", Limit::Allowance);
            refusal.pop_back();
        }
    } else if (is("HOMEAXISSETTINGS=")) {
        scanReals(value, "HOMEAXISSETTINGS", "XU",
                  {{&setup.homeX, Limit::TablePosition}, {&setup.homeU, Limit::TablePosition}}, refusal);
    } else if (is("ENDAXISSETTINGS=")) {
        scanReals(value, "ENDAXISSETTINGS", "XYU",
                  {{&setup.endX, Limit::TablePosition}, {&setup.endY, Limit::TablePosition},
                   {&setup.endU, Limit::TablePosition}},
                  refusal);
    } else if (is("PASSWORD=")) {
        // Taken as it stands; the one that counts is digested once the read is over.
        setup.password = value;
    } else {
        for (int zone = 0; zone < 4; ++zone) {
            if (is(CFormat("VACZONE%dL=", zone + 1))) {
                setup.vacZoneLeft[zone] = value;
                return true;
            }
            if (is(CFormat("VACZONE%dR=", zone + 1))) {
                setup.vacZoneRight[zone] = value;
                return true;
            }
        }
        return false;
    }
    return true;
}

} // namespace

SettingsRead ParseSetupText(std::string_view text, MachineSetup& setup)
{
    // Lines are read whole: a long folder or command comes back as it was written.
    SettingsRead read = ReadKeyValueText(text, [&setup](std::string_view raw, std::string& refusal) {
        return applyLine(prepareLine(raw), setup, refusal);
    });
    // The last PASSWORD line read counts. A plain one (of an earlier version) becomes its
    // digest here, once however many lines there were, and is saved so.
    setup.password = PasswordFromSettingsValue(setup.password);
    return read;
}

SettingsRead ReadSetupFile(const std::filesystem::path& dir, MachineSetup& setup)
{
    return ReadSettingsFile(dir / kSetupFileName, [&](std::string_view text) { return ParseSetupText(text, setup); });
}

const float* SetupRangedValue(const MachineSetup& setup, std::string_view name)
{
    const struct {
        std::string_view name;
        const float MachineSetup::*value;
    } values[] = {
        {"TABLE X", &MachineSetup::tableX},
        {"TABLE Y", &MachineSetup::tableY},
        {"TABLE W", &MachineSetup::tableW},
        {"TABLE H", &MachineSetup::tableH},
        {"TABLE B", &MachineSetup::tableB},
        {"FLOORALLOWANCE", &MachineSetup::floorAllowance},
        {"HOMEAXISSETTINGS X", &MachineSetup::homeX},
        {"HOMEAXISSETTINGS U", &MachineSetup::homeU},
        {"ENDAXISSETTINGS X", &MachineSetup::endX},
        {"ENDAXISSETTINGS Y", &MachineSetup::endY},
        {"ENDAXISSETTINGS U", &MachineSetup::endU},
    };
    for (const auto& v : values)
        if (v.name == name)
            return &(setup.*v.value);
    return nullptr;
}

std::string FormatSetupFile(const MachineSetup& s)
{
    std::string text = "[MACHINE SETUP]\n";
    text += CFormat("TABLE=X%.3f Y%.3f W%.3f H%.3f B%.3f\n", s.tableX, s.tableY, s.tableW,
                    s.tableH, s.tableB);
    text += CFormat("AUTORUNPATH=%s\n", s.autorunPath.c_str());
    text += CFormat("RUNACTION=%d\n", s.runAction);
    text += CFormat("INSTALLPATH=%s\n", s.installPath.c_str());
    text += CFormat("CONTROLLERPATH=%s\n", s.controllerPath.c_str());
    text += CFormat("FLOORALLOWANCE=%.3f\n", s.floorAllowance);
    text += CFormat("HOMEAXISSETTINGS=X%.3f U%.3f\n", s.homeX, s.homeU);
    text += CFormat("ENDAXISSETTINGS=X%.3f Y%.3f U%.3f\n", s.endX, s.endY, s.endU);
    text += CFormat("MACHINETYPE=%d\n", s.machineType);
    text += "[USER DEFINED APPLICATION NAME]\n";
    text += CFormat("APPNAME=%s\n", s.appName.c_str());
    text += "[USER DEFINED LINE COLORS]\n";
    auto colour = [&text](const char* key, const Rgb& c) {
        text += CFormat("%s=R%d G%d B%d\n", key, c.r, c.g, c.b);
    };
    colour("MATERIAL", s.materialColor);
    colour("BORDER", s.borderColor);
    colour("CUTOFF", s.cutoffColor);
    colour("ROUTE", s.routeColor);
    colour("MITER", s.miterColor);
    text += CFormat("STARTCOMMAND=%s\n", s.startCommand.c_str());
    text += CFormat("ENDCOMMAND=%s\n", s.endCommand.c_str());
    text += CFormat("LASTPAGE=%d\n", s.lastPage);
    text += CFormat("USEPASSWORD=%d\n", s.usePassword);
    text += CFormat("PASSWORD=%s\n", s.password.c_str());
    text += CFormat("USEYPOS=%d\n", s.useYPos);
    text += CFormat("PRINTLABELS=%d\n", s.printLabels);
    text += CFormat("VAC=%d\n", s.vac);
    for (int zone = 0; zone < 4; ++zone) {
        text += CFormat("VACZONE%dL=%s\n", zone + 1, s.vacZoneLeft[zone].c_str());
        text += CFormat("VACZONE%dR=%s\n", zone + 1, s.vacZoneRight[zone].c_str());
    }
    text += CFormat("LEFTVACOFF=%s\n", s.leftVacOff.c_str());
    text += CFormat("RIGHTVACOFF=%s\n", s.rightVacOff.c_str());
    return text;
}

bool WriteSetupFile(const std::filesystem::path& dir, const MachineSetup& setup, std::string* why)
{
    return WriteFileAtomically(dir / kSetupFileName, WithCrLf(FormatSetupFile(setup)), why);
}

} // namespace torvelix
