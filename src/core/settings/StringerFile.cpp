/*
 * Turns the text of the stringer settings file into a StringerSettings and back again. On reading,
 * ParseStringerText upper-cases and trims each line and hands it to applyLine, which matches the
 * key and lists the letters that key takes; readFields then converts the letters' values straight
 * into the settings. A value beyond its limit is noted and the read goes on, while a line that
 * cannot be used ends it. FormatStringerFile writes the same keys and letters in lower case, so a
 * change to a letter or a unit on one side needs the same change on the other.
 */
#include "settings/StringerFile.h"

#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/Limits.h"
#include "util/TextFile.h"

#include <optional>
#include <vector>

namespace torvelix {

namespace {

// Where one letter of a settings line goes. A diameter is held as a radius. A field
// with a limit takes only a value within it (a remembered rise, run or number of rises
// also 0: a page not yet filled in).
struct Field {
    // The kind decides which type readFields casts target to: float for Real and Diameter, int for
    // Integer, std::string for Text. A kind that does not match the variable would write through
    // the wrong type, so fields are made with the typed helpers below.
    enum class Kind { Real, Diameter, Integer, Text };
    char letter;
    Kind kind;
    // Not owned. It points into the settings, or into a local of the caller, and must stay valid
    // until readFields returns.
    void* target;
    // Without a limit every number is taken as it comes, as for tool numbers and the pages'
    // choices. On a Text field a limit is not looked at.
    std::optional<Limit> limit = std::nullopt;
    // Lets exactly 0 through without the limit test; other values are still tested.
    bool zeroAllowed = false;
};

Field real(char letter, float& target, std::optional<Limit> limit = std::nullopt)
{
    return {letter, Field::Kind::Real, &target, limit};
}
// The limit is tested on the number as written, before it is halved: d0.5 is tested as 0.5 and
// then held as 0.25.
Field diameter(char letter, float& target) { return {letter, Field::Kind::Diameter, &target, Limit::BitDiameter}; }
Field integer(char letter, int& target, std::optional<Limit> limit = std::nullopt)
{
    return {letter, Field::Kind::Integer, &target, limit};
}
Field text(char letter, std::string& target) { return {letter, Field::Kind::Text, &target}; }
// A page's remembered number of rises, rise or run.
Field remembered(char letter, int& target) { return {letter, Field::Kind::Integer, &target, Limit::Rises, true}; }
// Takes u0 or i0 even when 0 lies outside the limit given, so a page that was saved before it was
// filled in reads back without a refusal.
Field remembered(char letter, float& target, Limit limit) { return {letter, Field::Kind::Real, &target, limit, true}; }

// What one line's reading refused, if anything.
struct LineRefusal {
    // A view of the key literal in applyLine, not of the line, so it does not depend on how long
    // the line's text lives.
    std::string_view key; // the line's key as the file spells it ("BOXCONFIG")
    std::string reason;   // "" while nothing was refused
};

// Scans value for the fields' letters and converts each present one into its target;
// an absent letter, or one whose value lies beyond its limit, leaves its target
// unchanged. Returns the slots for further tests.
LetterFields readFields(std::string value, const std::vector<Field>& fields, LineRefusal& refusal)
{
    // The slots come back in the order of these letters, so slot n belongs to fields[n].
    // readListEntry relies on this when it looks at slot 0 for the name.
    std::string letters;
    for (const Field& field : fields)
        letters.push_back(field.letter);
    LetterFields slots = ScanLetterFields(value, letters);
    size_t slot = 0;
    for (const Field& field : fields) {
        // The index moves on in the condition itself, so an absent letter or a refused value does
        // not shift the fields after it.
        if (const auto& found = slots[slot++]) {
            const char* digits = found->c_str();
            if (field.limit && field.kind != Field::Kind::Text) {
                // An integer field is tested by its real value too; its stored value is converted
                // from the text separately below.
                const double number = CAtof(digits);
                if (!(field.zeroAllowed && number == 0.0) && !InRange(*field.limit, number)) {
                    // One line can have several values refused. Their messages are joined with ";
                    // ", which is why each loses its full stop.
                    if (!refusal.reason.empty())
                        refusal.reason += "; ";
                    // The key is a view with a length rather than a terminated string, hence %.*s.
                    // Key BOXCONFIG and letter T give the name "BOXCONFIG T" in the message.
                    refusal.reason += OutOfRangeMessage(CFormat("%.*s %c", static_cast<int>(refusal.key.size()),
                                                                refusal.key.data(), field.letter),
                                                        *field.limit);
                    refusal.reason.pop_back(); // the sentence's full stop
                    // Only this field is given up: its target keeps the earlier value and the
                    // line's remaining letters are still read.
                    continue;
                }
            }
            switch (field.kind) {
            case Field::Kind::Real:
                *static_cast<float*>(field.target) = ToFloat(CAtof(digits));
                break;
            case Field::Kind::Diameter:
                *static_cast<float*>(field.target) = ToFloat(CAtof(digits) / 2.0);
                break;
            case Field::Kind::Integer:
                *static_cast<int*>(field.target) = CAtoi(digits);
                break;
            case Field::Kind::Text:
                *static_cast<std::string*>(field.target) = *found;
                break;
            }
        }
    }
    // A slot tells that the letter was on the line, not that its value was taken: a refused value
    // still has its slot filled.
    return slots;
}

// A single value after the key ("clearance=0.5"): taken when within its limit.
void readSingle(const std::string& value, float& target, Limit limit, LineRefusal& refusal)
{
    // There is no letter to scan for here, so the whole text after the "=" is converted.
    const double number = CStrtod(value.c_str());
    if (InRange(limit, number)) {
        target = ToFloat(number);
        return;
    }
    // A plain assignment is enough, as such a line holds one value; the message names the key
    // alone.
    refusal.reason = OutOfRangeMessage(refusal.key, limit);
    refusal.reason.pop_back();
}

// A material or fixture line: appended when there is room and the line names it.
template <typename Entry, typename Bind>
bool readListEntry(const std::string& value, std::vector<Entry>& list, size_t limit, LineRefusal& refusal, Bind bind)
{
    // A full list is refused before the line is read, so no values are reported for it.
    // ParseStringerText finds the cause afterwards from the list's size.
    if (list.size() >= limit)
        return false;
    // Letters missing from the line keep what a new Entry starts with; nothing is carried over
    // from the entry before.
    Entry entry;
    std::string name;
    // The fields point at the two locals above, which outlive the call. A refused value does not
    // drop the entry: it is still appended, so the entries after it keep their places in the list,
    // and the box page's material number goes on meaning the same material.
    LetterFields slots = readFields(value, bind(entry, name), refusal);
    if (!slots[0])
        return false; // N comes first in both letter sets
    entry.name = name;
    list.push_back(entry);
    return true;
}

// Applies one trimmed, upper-case line that holds a "=". Returns false for an unknown key, a full
// list or a list line without a name, all of which end the read. A refused value does not by
// itself make it false; that is told through refusal alone.
bool applyLine(const std::string& line, StringerSettings& s, LineRefusal& refusal)
{
    // Cuts at the first "=", so a later one, in a material's name for instance, stays part of the
    // value.
    const std::string value = line.substr(line.find('=') + 1);
    // Besides testing the key, a match records it in refusal, so it must run before the fields are
    // read or their messages would have no key.
    auto is = [&line, &refusal](std::string_view key) {
        if (!std::string_view(line).starts_with(key)) // both upper case
            return false;
        refusal.key = key.substr(0, key.find('='));
        return true;
    };

    // The "=" is part of the key tested, so BOX= does not match a BOXCONFIG= line, nor OPEN= an
    // OPENRISE= line, whatever the order of the tests.
    if (is("BOXCONFIG=")) {
        BoxConstruction& b = s.box;
        readFields(value, {real('T', b.treadThickness, Limit::Thickness), real('G', b.treadGap, Limit::Thickness),
                           real('J', b.riserGap, Limit::Thickness), real('P', b.plyRiserThickness, Limit::Thickness),
                           real('S', b.solidRiserThickness, Limit::Thickness), real('R', b.relief, Limit::Thickness),
                           real('O', b.offset, Limit::Offset), real('N', b.noseOverhang, Limit::Offset),
                           real('W', b.wedgeAngle, Limit::Angle), integer('M', b.drillSwitch)}, refusal);
    } else if (is("BOXCONFIG2=")) {
        BoxConstruction& b = s.box;
        readFields(value, {integer('C', b.useShortRiseCorrection), real('S', b.shortRiseBelow, Limit::Offset),
                           real('A', b.shortRiseAmount, Limit::Offset)}, refusal);
    } else if (is("BOX=")) {
        BoxRemembered& p = s.boxPage;
        readFields(value, {integer('S', p.stringerType), integer('M', p.material),
                           integer('F', p.fixture), integer('R', p.riserMaterial),
                           integer('B', p.bottomCut), integer('C', p.topCut),
                           real('O', p.offsetAmount, Limit::Offset), real('H', p.shimAmount, Limit::Offset),
                           integer('T', p.cutType), integer('E', p.centreCut),
                           remembered('P', p.rises), remembered('U', p.run, Limit::Run), remembered('I', p.riseHeight, Limit::RiseHeight)}, refusal);
    } else if (is("OPENRISE=")) {
        OpenRiseRemembered& p = s.openRisePage;
        // Letters have a meaning only within their key. Here L is the material and M the drill
        // switch, while on the BOX, OPEN and MITERRISE lines M is the material, and on MITERRISE L
        // is the cutoff tool.
        readFields(value, {real('T', p.treadThickness, Limit::Thickness), real('R', p.cornerRadius, Limit::Thickness),
                           real('N', p.noseLength, Limit::Offset), real('O', p.offset, Limit::Offset),
                           integer('M', p.drillSwitch), remembered('S', p.rises), remembered('U', p.run, Limit::Run),
                           remembered('I', p.riseHeight, Limit::RiseHeight), integer('G', p.stringerType),
                           integer('L', p.material), integer('F', p.fixture),
                           integer('P', p.topCut), integer('B', p.bottomCut)}, refusal);
    } else if (is("OPEN=")) {
        OpenRemembered& p = s.openPage;
        // V is stored as it stands, not halved, and FormatStringerFile writes it without doubling.
        // Changing only one of the two would halve or double the value with each save and load.
        readFields(value, {real('V', p.bitRadius, Limit::BitDiameter), integer('T', p.tool), remembered('S', p.rises),
                           remembered('U', p.run, Limit::Run), remembered('I', p.riseHeight, Limit::RiseHeight),
                           integer('G', p.stringerType), integer('M', p.material),
                           integer('F', p.fixture), integer('P', p.topCut),
                           integer('B', p.bottomCut)}, refusal);
    } else if (is("MITERRISE=")) {
        MiterRiseRemembered& p = s.miterRisePage;
        readFields(value, {diameter('R', p.routerRadius), integer('T', p.routerTool),
                           diameter('C', p.cutoffRadius), integer('L', p.cutoffTool),
                           remembered('S', p.rises), remembered('U', p.run, Limit::Run), remembered('I', p.riseHeight, Limit::RiseHeight),
                           integer('G', p.stringerType), integer('M', p.material),
                           integer('F', p.fixture), integer('P', p.topCut),
                           integer('B', p.bottomCut)}, refusal);
    } else if (is("MATERIAL=")) {
        return readListEntry(value, s.materials, kMaxMaterials, refusal, [](Material& m, std::string& name) {
            return std::vector<Field>{
                text('N', name), real('W', m.width, Limit::BoardWidth), real('T', m.thickness, Limit::Thickness),
                real('L', m.finishedThickness, Limit::Thickness), real('S', m.skin, Limit::Skin), integer('P', m.cutoffPasses, Limit::Passes),
                integer('F', m.routingFeed, Limit::Feed), integer('C', m.cutoffFeed, Limit::Feed), integer('M', m.mitreFeed, Limit::Feed),
                integer('V', m.mitrePasses, Limit::Passes), integer('O', m.offsetPasses, Limit::Passes),
                integer('D', m.drillPecks, Limit::Passes), integer('A', m.noseFeed, Limit::Feed), integer('X', m.drill),
                integer('Z', m.verticalFeed, Limit::Feed)};
        });
    } else if (is("FIXTURE=")) {
        return readListEntry(value, s.fixtures, kMaxFixtures, refusal, [](Fixture& f, std::string& name) {
            return std::vector<Field>{text('N', name), real('X', f.x, Limit::TablePosition), real('U', f.u, Limit::TablePosition),
                                                real('Y', f.y, Limit::TablePosition), real('Z', f.z, Limit::TablePosition), real('W', f.w, Limit::TablePosition),
                                                integer('L', f.leftSpindle),
                                                integer('R', f.rightSpindle)};
        });
    } else if (is("PINS")) {
        // The one key tested without its "=". A PINS line that has no "=" at all does not get this
        // far, as ParseStringerText stops at it.
        FixturePins& p = s.pins;
        readFields(value, {real('F', p.first, Limit::TablePosition), real('B', p.second, Limit::TablePosition), real('S', p.spacing, Limit::PinSpacing),
                           real('D', p.safeDistance, Limit::SafeDistance)}, refusal);
    } else if (is("BOXROUTE=")) {
        readFields(value, {diameter('D', s.bits.boxRouteRadius), integer('T', s.bits.boxRouteTool),
                           real('A', s.bits.boxRouteAngle, Limit::Angle)}, refusal);
    } else if (is("CUTOFF=")) {
        readFields(value, {diameter('D', s.bits.cutoffRadius), integer('T', s.bits.cutoffTool)}, refusal);
    } else if (is("MITER=")) {
        readFields(value, {diameter('D', s.bits.miterRadius), integer('T', s.bits.miterTool)}, refusal);
    } else if (is("DRILL=")) {
        // The drill line's M repeats the drill flag of the Box page's material. The
        // material lines carry every material's own flag, so M is not read back: taking it
        // into whichever material is selected while reading would overwrite material 0's
        // flag with another material's.
        int ignoredFlag = 0;
        readFields(value, {real('D', s.bits.drillDepth, Limit::Skin), integer('M', ignoredFlag)}, refusal);
    } else if (is("OPENRISEROUTE=")) {
        // D and C are stored as written, unlike the D of the BOXROUTE, CUTOFF and MITER lines,
        // which is halved.
        readFields(value, {real('D', s.bits.openRiseStepRadius, Limit::BitDiameter), integer('T', s.bits.openRiseStepTool),
                           real('C', s.bits.openRiseCutoffRadius, Limit::BitDiameter),
                           integer('L', s.bits.openRiseCutoffTool)}, refusal);
    } else if (is("CLEARANCE=")) {
        readSingle(value, s.clearance, Limit::Clearance, refusal);
    } else if (is("TOPCUTWIDTH=")) {
        readSingle(value, s.topCutWidth, Limit::TopWidth, refusal);
    } else if (is("PATH=")) {
        // Written by earlier versions; nothing uses it.
    } else {
        return false;
    }
    return true;
}

} // namespace

// Reads over the values already in settings: a letter or key the text lacks leaves its value
// alone, but materials and fixtures are appended, so entries already in the lists stay and count
// toward the maximum. When a line ends the read, what the lines before it set is kept.
SettingsRead ParseStringerText(std::string_view text, StringerSettings& settings)
{
    // Tested first, so a text refused here leaves settings untouched.
    if (const SettingsRead binary = RefuseBinarySettings(text); !binary.ok)
        return binary;
    SettingsRead result;
    // Lines are read whole: a material line with a long name and large feed rates comes
    // back with all its fields.
    ForEachTextLine(text, [&](int number, std::string_view raw) {
        // The keys and letters are matched in upper case, so material and fixture names are stored
        // in upper case as well. The raw line is kept for the messages, which show it as it was
        // typed.
        std::string line = UpperCase(raw);
        TrimBlanks(line);
        if (line.empty() || line.front() == '[')
            return true;
        if (line.find('=') == std::string::npos) {
            // Blank lines are the file's own; other text is not.
            if (line.find_first_not_of(" \t\r\n") == std::string::npos)
                return true;
            // failure() makes a new result, so the values refused on earlier lines are set aside
            // and put back; otherwise the caller would lose them.
            std::vector<RefusedValue> refused = std::move(result.refused);
            result = SettingsRead::failure(number, ShownSettingsLine(raw), "not a setting line");
            result.refused = std::move(refused);
            return false;
        }
        LineRefusal refusal;
        const bool known = applyLine(line, settings, refusal);
        // Noted before the line's own outcome is looked at, so a material line that lacks a name
        // and also has a width out of range reports both.
        if (!refusal.reason.empty())
            result.refused.push_back({number, ShownSettingsLine(raw), refusal.reason});
        if (known)
            return true;
        // applyLine gives one false for three causes, so the cause is worked out here. The full
        // list is tested before the missing name because readListEntry stops at a full list
        // without looking for a name. The 20 in the messages is plain text and has to follow
        // kMaxMaterials and kMaxFixtures if those change.
        const bool isList = StartsWithNoCase(line, "MATERIAL=") || StartsWithNoCase(line, "FIXTURE=");
        std::string reason = "unknown setting";
        if (StartsWithNoCase(line, "MATERIAL=") && settings.materials.size() >= kMaxMaterials)
            reason = "more than 20 materials";
        else if (StartsWithNoCase(line, "FIXTURE=") && settings.fixtures.size() >= kMaxFixtures)
            reason = "more than 20 fixtures";
        else if (isList)
            reason = "no name (N)";
        // As above, the earlier refusals are carried over into the failure.
        std::vector<RefusedValue> refused = std::move(result.refused);
        result = SettingsRead::failure(number, ShownSettingsLine(raw), reason);
        result.refused = std::move(refused);
        return false;
    });
    return result;
}

SettingsRead ReadStringerFile(const std::filesystem::path& dir, StringerSettings& settings)
{
    return ReadSettingsFile(dir / kStringerFileName, [&](std::string_view text) { return ParseStringerText(text, settings); });
}

// Builds the whole text with "\n" line ends. The headings begin with "[", so the reader skips
// them; they are for people only.
std::string FormatStringerFile(const StringerSettings& s)
{
    std::string t = "[STRINGER SETTINGS]\n";
    t += "[Materials]\n";
    // The entries go out in list order, because the box page refers to its material by position.
    // For the file to read back whole, the list may hold no more than kMaxMaterials entries. Sizes
    // are rounded to three decimals: a thickness of 11/32 in, 0.34375, is written as 0.344.
    for (const Material& m : s.materials) {
        t += CFormat("material=n\"%s\"  w%.3f t%.3f l%.3f s%.3f p%d f%d c%d m%d v%d o%d d%d a%d x%d "
                     "z%d\n",
                     m.name.c_str(), m.width, m.thickness, m.finishedThickness, m.skin,
                     m.cutoffPasses, m.routingFeed, m.cutoffFeed, m.mitreFeed, m.mitrePasses,
                     m.offsetPasses, m.drillPecks, m.noseFeed, m.drill, m.verticalFeed);
    }
    t += "\n[Pins]\n";
    t += CFormat("pins=f%.3f b%.3f s%.3f d%.3f\n", s.pins.first, s.pins.second, s.pins.spacing,
                 s.pins.safeDistance);
    t += "\n[Fixtures]\n";
    for (const Fixture& f : s.fixtures) {
        t += CFormat("fixture=n\"%s\"  x%.3f u%.3f y%.3f z%.3f w%.3f l%d r%d\n", f.name.c_str(),
                     f.x, f.u, f.y, f.z, f.w, f.leftSpindle, f.rightSpindle);
    }

    const Bits& b = s.bits;
    const int boxMaterial = s.boxPage.material;
    // The box page's material number is read without a limit, so it may be negative or past the
    // end of the list. With three materials, 0 to 2 take that material's flag and any other number
    // writes 0.
    const int boxDrillFlag = boxMaterial >= 0 && static_cast<size_t>(boxMaterial) < s.materials.size()
        ? s.materials[static_cast<size_t>(boxMaterial)].drill
        : 0;
    t += "\n[Bits]\n";
    // A tool number 0 is written as a bare "t" on this line.
    // Bit sizes keep the decimals they were typed with (KeptDecimals).
    t += CFormat("boxroute=d%s t%.d a%.3f\n", KeptDecimals(b.boxRouteRadius * 2.0).c_str(), b.boxRouteTool,
                 b.boxRouteAngle);
    // Doubles the held radius back to the diameter that the reader halves: 0.25 is written as
    // d0.5.
    t += CFormat("cutoff=d%s t%d\n", KeptDecimals(b.cutoffRadius * 2.0).c_str(), b.cutoffTool);
    // Both sizes go out undoubled, matching the way applyLine reads this key.
    t += CFormat("openriseroute=d%s t%d c%s l%d\n", KeptDecimals(b.openRiseStepRadius).c_str(),
                 b.openRiseStepTool, KeptDecimals(b.openRiseCutoffRadius).c_str(), b.openRiseCutoffTool);
    t += CFormat("miter=d%s t%d\n", KeptDecimals(b.miterRadius * 2.0).c_str(), b.miterTool);
    t += CFormat("drill=d%.3f m%d\n", b.drillDepth, boxDrillFlag);

    const BoxConstruction& c = s.box;
    const BoxRemembered& box = s.boxPage;
    t += "\n[Box Stringers]\n";
    t += CFormat("boxconfig=t%.3f g%.3f j%.3f p%.3f s%.3f r%.3f o%.3f n%.3f w%.3f m%d\n",
                 c.treadThickness, c.treadGap, c.riserGap, c.plyRiserThickness,
                 c.solidRiserThickness, c.relief, c.offset, c.noseOverhang, c.wedgeAngle,
                 c.drillSwitch);
    t += CFormat("boxconfig2=c%d s%.4f a%4f\n", c.useShortRiseCorrection, c.shortRiseBelow,
                 c.shortRiseAmount);
    // A run and a rise keep the decimals they were entered with, as the bit sizes do: a
    // rise of 105 1/2 in over 14 rises (7 15/28) comes back as the same rise, and the
    // stair's total rise stays 105.500 (three decimals, 7.536, would make it 105.504).
    t += CFormat("box=s%d m%d f%d r%d b%d c%d o%.3f h%.3f t%d e%d p%d u%s i%s\n",
                 box.stringerType, box.material, box.fixture, box.riserMaterial, box.bottomCut,
                 box.topCut, box.offsetAmount, box.shimAmount, box.cutType, box.centreCut,
                 box.rises, KeptDecimals(box.run).c_str(), KeptDecimals(box.riseHeight).c_str());

    const OpenRiseRemembered& o = s.openRisePage;
    const MiterRiseRemembered& mr = s.miterRisePage;
    const OpenRemembered& op = s.openPage;
    t += "\n[Open Rise Stringer]\n";
    t += CFormat("openrise=t%.3f r%.3f n%.3f o%.3f m%d s%d u%s i%s g%d l%d f%d p%d b%d\n",
                 o.treadThickness, o.cornerRadius, o.noseLength, o.offset, o.drillSwitch, o.rises,
                 KeptDecimals(o.run).c_str(), KeptDecimals(o.riseHeight).c_str(), o.stringerType, o.material, o.fixture, o.topCut, o.bottomCut);
    t += CFormat("miterrise=r%s t%d c%s l%d s%d u%s i%s g%d m%d f%d p%d b%d\n",
                 KeptDecimals(mr.routerRadius * 2.0).c_str(), mr.routerTool,
                 KeptDecimals(mr.cutoffRadius * 2.0).c_str(), mr.cutoffTool,
                 mr.rises, KeptDecimals(mr.run).c_str(), KeptDecimals(mr.riseHeight).c_str(), mr.stringerType, mr.material, mr.fixture,
                 mr.topCut, mr.bottomCut);
    t += CFormat("open=v%s t%d s%d u%s i%s g%d m%d f%d p%d b%d\n", KeptDecimals(op.bitRadius).c_str(), op.tool,
                 op.rises, KeptDecimals(op.run).c_str(), KeptDecimals(op.riseHeight).c_str(), op.stringerType, op.material, op.fixture,
                 op.topCut, op.bottomCut);

    t += "\n[Cut Info]\n";
    t += CFormat("clearance=%.3f\n", s.clearance);
    t += CFormat("topcutwidth=%.3f\n", s.topCutWidth);
    return t;
}

bool WriteStringerFile(const std::filesystem::path& dir, const StringerSettings& settings, std::string* why)
{
    // The text is complete, with its line ends converted, before the file is replaced.
    return WriteFileAtomically(dir / kStringerFileName, WithCrLf(FormatStringerFile(settings)), why);
}

} // namespace torvelix
