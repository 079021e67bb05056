/*
 * Turns KEY=value text into code profiles and merges them into a table keyed by profile name.
 * ParseProfilesText hands each line in turn to one ProfileReader, which collects the profiles in a
 * table of its own. A PROFILE line opens a profile and the lines after it fill in that one, so
 * their order matters. The caller's table is changed only once the whole text has been taken.
 * LoadProfiles runs this twice, first on the built-in text and then on the file in the given
 * folder, so the second text can replace or include what the first defined.
 */
#include "stair/ProfileFile.h"

#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace torvelix {

std::string_view BuiltInProfilesText(); // generated from profiles.ini at build time

// The pointer leads into table and lasts only until the table grows or goes away. Null means that
// no profile has this name.
const CodeProfile* FindProfile(const ProfileTable& table, std::string_view name)
{
    for (const CodeProfile& profile : table) {
        // With the lengths equal, the prefix test becomes a whole-name test that ignores case:
        // "IRC" finds "irc", but "ir" does not.
        if (profile.name.size() == name.size() && StartsWithNoCase(profile.name, name))
            return &profile;
    }
    return nullptr;
}

namespace {

// Upper-cases the letters and keys of a line but not its quoted texts, which keep the
// case they were written in (titles and sources are shown to the operator).
std::string upperOutsideQuotes(std::string_view text)
{
    std::string out(text);
    bool quoted = false;
    for (char& c : out) {
        // The quote mark itself only flips the state. After a quote that is never closed, the rest
        // of the line keeps its case.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The whole field as a finite number that is not negative: a limit of "7.75", not "7.7.5"
// or "-1".
std::optional<double> limitNumber(const std::string& field)
{
    const char* first = field.data();
    const char* last = first + field.size();
    // from_chars takes a minus sign but no plus, so a leading "+" is stepped over here.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    // "7.7.5" parses as 7.7 and stops before ".5", so end != last refuses it. from_chars also
    // accepts "inf" and "nan", which isfinite refuses. An empty field fails with an error code.
    if (error != std::errc() || end != last || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

// Carries what one line leaves for the next: the profile being filled, which is the last of
// m_read, and the units in force. Use a new reader for each text. It keeps a reference to known,
// which must outlive it and is only searched.
class ProfileReader {
public:
    explicit ProfileReader(const ProfileTable& known) : m_known(known) {}

    // Empty when the line was taken; otherwise why not.
    std::string apply(std::string_view raw);
    ProfileTable& read() { return m_read; }

private:
    // The fields of value for letters, every one of which must be a number except S (a
    // text); the reason a field is wrong goes to m_problem.
    std::optional<LetterFields> fields(std::string value, std::string_view letters);
    // Reads a value made up of L, H and S alone. minAllowed false refuses L; isLength false marks
    // a limit that is not a length, so the units in force do not apply to it.
    std::string range(const std::string& value, RangeLimit& limit, bool minAllowed, bool isLength);
    // The limit from the slots at low, high and source; empty when it was taken.
    std::string rangeOf(const LetterFields& slots, size_t low, size_t high, size_t source, RangeLimit& limit,
                        bool minAllowed, bool isLength) const;
    // Profiles of this text come before the known ones, so a redefined name gives the new
    // definition.
    const CodeProfile* lookUp(std::string_view name) const
    {
        if (const CodeProfile* own = FindProfile(m_read, name))
            return own;
        return FindProfile(m_known, name);
    }

    const ProfileTable& m_known;
    ProfileTable m_read;
    // Holds from a UNITS line to the next PROFILE line. Each length limit stores its own copy, so
    // a later UNITS line does not alter limits already read.
    LimitUnits m_units = LimitUnits::Inches;
    // Set when fields() returns nothing; callers read it only then.
    std::string m_problem;
};

// The slots come back in the order of letters, so callers index them by position: with "LHWS", S
// is slot 3. Whatever text is left in value after the scan is refused.
std::optional<LetterFields> ProfileReader::fields(std::string value, std::string_view letters)
{
    LetterFields slots = ScanLetterFields(value, letters);
    TrimBlanks(value);
    if (!value.empty() && value != " ") {
        m_problem = "unexpected text \"" + value + "\"";
        return std::nullopt;
    }
    // N and T are texts like S. A letter that was not given passes here, as each caller decides
    // which ones it needs. Because the numbers are checked here, callers can convert a filled slot
    // again without testing for failure.
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == 'S' || letters[i] == 'N' || letters[i] == 'T' || !slots[i])
            continue;
        if (!limitNumber(*slots[i])) {
            m_problem = std::string(1, letters[i]) + " is not a number of 0 or more";
            return std::nullopt;
        }
    }
    return slots;
}

std::string ProfileReader::range(const std::string& value, RangeLimit& limit, bool minAllowed, bool isLength)
{
    auto slots = fields(value, "LHS");
    if (!slots)
        return m_problem;
    return rangeOf(*slots, 0, 1, 2, limit, minAllowed, isLength);
}

std::string ProfileReader::rangeOf(const LetterFields& slots, size_t low, size_t high, size_t source,
                                   RangeLimit& limit, bool minAllowed, bool isLength) const
{
    if (!minAllowed && slots[low])
        return "this limit takes only a largest value (H)";
    if (!slots[low] && !slots[high])
        return "no limit (L or H)";
    if (!slots[source] || slots[source]->empty())
        return "no source (S)";
    RangeLimit read;
    if (slots[low])
        read.min = limitNumber(*slots[low]);
    if (slots[high])
        read.max = limitNumber(*slots[high]);
    // Equal values are allowed and fix the limit to a single figure.
    if (read.min && read.max && *read.min > *read.max)
        return "L is more than H";
    // A pitch is in degrees, so it must not pick up millimetres from a UNITS=MM line.
    read.units = isLength ? m_units : LimitUnits::Inches;
    read.source = *slots[source];
    // Written only after every check, so a refused line leaves the old limit in place.
    limit = read;
    return {};
}

std::string ProfileReader::apply(std::string_view raw)
{
    const std::string line = CleanSettingsLine(raw, true);
    if (line.empty())
        return {};
    // Splits at the first "=", so one inside a quoted title stays part of the value.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return "not a KEY=value line";
    std::string key = UpperCase(line.substr(0, equals));
    TrimBlanks(key);
    const std::string value = upperOutsideQuotes(line.substr(equals + 1));

    if (key == "PROFILE") {
        auto slots = fields(value, "NTS");
        if (!slots)
            return m_problem;
        // Names are stored in lower case, which the exact comparison in ParseProfilesText counts
        // on.
        const std::string name = (*slots)[0] ? LowerCase(*(*slots)[0]) : std::string();
        if (name.empty())
            return "no name (N)";
        if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") != std::string::npos)
            return "a name is letters, digits, \"-\" and \"_\"";
        // Only this text is searched: a name that the known table holds is allowed, and replaces
        // that profile in the end.
        if (FindProfile(m_read, name))
            return "profile " + name + " is given twice";
        CodeProfile profile;
        profile.name = name;
        profile.title = (*slots)[1] && !(*slots)[1]->empty() ? *(*slots)[1] : name;
        profile.source = (*slots)[2] ? *(*slots)[2] : std::string();
        m_read.push_back(profile);
        // Units do not carry over from one profile to the next.
        m_units = LimitUnits::Inches;
        return {};
    }
    if (m_read.empty())
        return "a limit before the first PROFILE= line";
    // The reference stays good for the rest of the call, since only the PROFILE branch adds to
    // m_read and it has already returned.
    CodeProfile& profile = m_read.back();

    if (key == "UNITS") {
        std::string units = value;
        TrimBlanks(units);
        if (units == "IN")
            m_units = LimitUnits::Inches;
        else if (units == "MM")
            m_units = LimitUnits::Millimetres;
        else
            return "units are IN or MM";
        return {};
    }
    if (key == "RISER")
        return range(value, profile.riser, true, true);
    if (key == "TREAD")
        return range(value, profile.tread, true, true);
    if (key == "2RT")
        return range(value, profile.twoRPlusT, true, true);
    if (key == "FLIGHTRISE")
        return range(value, profile.flightRise, false, true);
    if (key == "VARIATION")
        return range(value, profile.variation, false, true);
    if (key == "PITCH") {
        std::string problem = range(value, profile.pitch, false, false);
        // With L refused, a range that was taken must have H, so max can be read once problem is
        // known to be empty.
        if (problem.empty() && *profile.pitch.max > 90.0)
            problem = "a pitch is 90 degrees or less";
        return problem;
    }
    if (key == "NOSING") {
        auto slots = fields(value, "LHWS");
        if (!slots)
            return m_problem;
        if (std::string problem = rangeOf(*slots, 0, 1, 3, profile.nosing.range, true, true); !problem.empty())
            return problem;
        // Cleared first, so that a second NOSING line without W does not keep the W of the earlier
        // one.
        profile.nosing.whereTreadUnder.reset();
        if ((*slots)[2])
            profile.nosing.whereTreadUnder = limitNumber(*(*slots)[2]);
        return {};
    }
    if (key == "OPENRISERS") {
        auto slots = fields(value, "POAS");
        if (!slots)
            return m_problem;
        // Compared as text: "1.0" is refused even though it equals 1.
        if (!(*slots)[0] || (*(*slots)[0] != "0" && *(*slots)[0] != "1"))
            return "P is 1 (permitted) or 0 (not permitted)";
        if (!(*slots)[3] || (*slots)[3]->empty())
            return "no source (S)";
        OpenRiserLimit limit;
        limit.given = true;
        limit.permitted = *(*slots)[0] == "1";
        if ((*slots)[1])
            limit.maxOpening = limitNumber(*(*slots)[1]);
        if ((*slots)[2])
            limit.aboveRise = *limitNumber(*(*slots)[2]);
        limit.units = m_units;
        limit.source = *(*slots)[3];
        profile.openRisers = limit;
        return {};
    }
    if (key == "INCLUDE") {
        std::string name = LowerCase(line.substr(equals + 1));
        TrimBlanks(name);
        // The limits are copied as they stand at this line. A RISER line after the INCLUDE
        // overrides the included riser, while one before it is overwritten if the other profile
        // sets a riser.
        const CodeProfile* other = lookUp(name);
        if (!other)
            return "no profile " + name + " given before this line";
        if (other == &profile)
            return "a profile cannot include itself";
        // Only the limits the other profile sets: the including profile keeps the rest.
        for (auto [mine, theirs] : {std::pair{&profile.riser, &other->riser},
                                    std::pair{&profile.tread, &other->tread},
                                    std::pair{&profile.twoRPlusT, &other->twoRPlusT},
                                    std::pair{&profile.pitch, &other->pitch},
                                    std::pair{&profile.flightRise, &other->flightRise},
                                    std::pair{&profile.variation, &other->variation}}) {
            if (theirs->present())
                *mine = *theirs;
        }
        // Taken whole, because whereTreadUnder is measured in the units of the range it came with.
        if (other->nosing.range.present())
            profile.nosing = other->nosing;
        if (other->openRisers.given)
            profile.openRisers = other->openRisers;
        return {};
    }
    return "unknown setting";
}

} // namespace

// Works in two passes: all lines are read against an unchanged table, then the profiles are
// merged. This is what lets a bad line leave the table as it was.
SettingsRead ParseProfilesText(std::string_view text, ProfileTable& table)
{
    ProfileReader reader(table);
    SettingsRead result;
    ForEachTextLine(text, [&](int number, std::string_view raw) {
        const std::string problem = reader.apply(raw);
        if (problem.empty())
            return true;
        std::string shown(raw);
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
            shown.pop_back();
        result = SettingsRead::failure(number, shown, problem);
        return false;
    });
    if (!result.ok)
        return result;
    for (CodeProfile& profile : reader.read()) {
        bool replaced = false;
        for (CodeProfile& known : table) {
            if (known.name == profile.name) {
                // Replaces the whole profile in its old position. Limits are not merged, so one
                // that the new definition leaves out does not survive from the old.
                known = profile;
                replaced = true;
            }
        }
        if (!replaced)
            table.push_back(profile);
    }
    return result;
}

ProfileTable BuiltInProfiles()
{
    ProfileTable table;
    ParseProfilesText(BuiltInProfilesText(), table);
    return table;
}

std::string DescribeProfilesRead(const std::filesystem::path& file, const SettingsRead& read)
{
    // Line number 0 marks a problem with the file itself, as LoadProfiles passes it when the text
    // could not be read.
    if (read.lineNumber == 0)
        return CFormat("%s: %s", file.string().c_str(), read.reason.c_str());
    return CFormat("%s line %d: %s: %s", file.string().c_str(), read.lineNumber, read.lineText.c_str(),
                   read.reason.c_str());
}

ProfilesLoad LoadProfiles(const std::filesystem::path& dir)
{
    ProfilesLoad load;
    load.table = BuiltInProfiles();
    const std::filesystem::path file = dir / kProfilesFileName;
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and goes on to be read instead of being skipped as if there were no file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return load;
    const TextFileRead text = ReadTextFile(file, kMaxSettingsFileBytes);
    // Parsing into the table that already holds the built-in profiles lets the file include them
    // by name.
    SettingsRead read = text.ok() ? ParseProfilesText(text.text, load.table)
                                  : SettingsRead::failure(0, "", TextFileProblem(text, kMaxSettingsFileBytes));
    if (!read.ok) {
        load.ok = false;
        load.message = DescribeProfilesRead(file, read);
    }
    return load;
}

} // namespace torvelix
