#include "settings/ShopFile.h"

#include "settings/LineFields.h"
#include "util/CText.h"
#include "util/Limits.h"
#include "util/TextFile.h"

#include <algorithm>


namespace torvelix {

namespace {

// A value within its range goes into target; one beyond it is named in refusal
// ("RAPIDRATE must be between 1 and 10000 inches per minute") and left out.
void takeInRange(std::string_view key, Limit limit, double value, float& target, std::string& refusal)
{
    if (InRange(limit, value)) {
        target = ToFloat(value);
        return;
    }
    if (!refusal.empty())
        refusal += "; ";
    refusal += OutOfRangeMessage(key, limit);
    refusal.pop_back(); // the full stop
}

// A BOARDSTOCK value: N"material" (none: every material without a line of its own),
// L and the lengths in feet separated by commas, P the price per foot. A length beyond
// 1..60 ft or a price beyond 0..10000 is named in refusal and the line left out.
void applyBoardStock(std::string_view value, ShopSettings& shop, std::string& refusal)
{
    BoardStock stock;
    std::string problem;
    size_t at = 0;
    auto number = [&]() {
        const size_t start = at;
        while (at < value.size() && std::string_view("0123456789+-.").find(value[at]) != std::string_view::npos)
            ++at;
        return CStrtod(std::string(value.substr(start, at - start)).c_str());
    };
    while (at < value.size()) {
        const char letter = value[at++];
        if (letter == ' ')
            continue;
        if (letter == 'N' && at < value.size() && value[at] == '"') {
            const size_t end = value.find('"', at + 1);
            stock.material = std::string(value.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
            TrimBlanks(stock.material);
            at = end == std::string_view::npos ? value.size() : end + 1;
        } else if (letter == 'L') {
            do {
                const double feet = number();
                if (feet >= 1.0 && feet <= 60.0)
                    stock.feet.push_back(ToFloat(feet));
                else if (problem.empty())
                    problem = "BOARDSTOCK lengths must be between 1 and 60 feet";
            } while (at < value.size() && value[at] == ',' && ++at);
        } else if (letter == 'P') {
            const double price = number();
            if (price >= 0.0 && price <= 10000.0)
                stock.pricePerFoot = ToFloat(price);
            else if (problem.empty())
                problem = "BOARDSTOCK P must be between 0 and 10000 per foot";
        } else {
            break; // the rest is not one of the line's letters
        }
    }
    if (problem.empty() && stock.feet.empty())
        problem = "BOARDSTOCK needs L and the lengths in feet";
    if (!problem.empty()) {
        if (!refusal.empty())
            refusal += "; ";
        refusal += problem;
        return;
    }
    std::sort(stock.feet.begin(), stock.feet.end());
    stock.feet.erase(std::unique(stock.feet.begin(), stock.feet.end()), stock.feet.end());
    // A second line for the same material takes the first one's place.
    for (BoardStock& kept : shop.boardStock)
        if (kept.material == stock.material) {
            kept = stock;
            return;
        }
    shop.boardStock.push_back(stock);
}

// Applies one KEY=value line; false when the key is not one of shop.ini's.
bool applyLine(std::string_view raw, ShopSettings& shop, std::string& refusal)
{
    const std::string text = CleanSettingsLine(raw);
    const std::string original = CleanSettingsLine(raw, true);
    const size_t equals = text.find('=');
    const std::string value = text.substr(equals + 1);
    // A name ends where its comment begins, without the blanks before it.
    auto name = [&original, equals]() {
        std::string kept = original.substr(equals + 1);
        TrimBlanks(kept);
        return kept;
    };
    // The line is upper-cased already, as the keys are.
    auto is = [&text](std::string_view key) { return std::string_view(text).starts_with(key); };

    if (is("RAPIDRATE=")) {
        takeInRange("RAPIDRATE", Limit::RapidRate, CStrtod(value.c_str()), shop.rapidRate, refusal);
    } else if (is("TOOLCHANGETIME=")) {
        takeInRange("TOOLCHANGETIME", Limit::ToolChangeTime, CStrtod(value.c_str()), shop.toolChangeTime, refusal);
    } else if (is("HEADDISTANCE=")) {
        takeInRange("HEADDISTANCE", Limit::HeadDistance, CStrtod(value.c_str()), shop.headDistance, refusal);
    } else if (is("PINHEIGHT=")) {
        takeInRange("PINHEIGHT", Limit::PinHeight, CStrtod(value.c_str()), shop.pinHeight, refusal);
    } else if (is("CODEPROFILE=")) {
        // Profile names are written in lower case wherever they are typed.
        std::string profile = name();
        for (char& c : profile)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        shop.codeProfile = profile;
    } else if (is("LABELSIZE=")) {
        std::string fields = value;
        LetterFields slots = ScanLetterFields(fields, "WH");
        if (slots[0])
            takeInRange("LABELSIZE W", Limit::LabelSize, CStrtod(slots[0]->c_str()), shop.labelWidth, refusal);
        if (slots[1])
            takeInRange("LABELSIZE H", Limit::LabelSize, CStrtod(slots[1]->c_str()), shop.labelHeight, refusal);
    } else if (is("DOWELS=")) {
        std::string fields = value;
        LetterFields slots = ScanLetterFields(fields, "XAD");
        const char* names[] = {"DOWELS X", "DOWELS A", "DOWELS D"};
        float* targets[] = {&shop.dowelX, &shop.dowelY, &shop.dowelDiameter};
        for (int i = 0; i < 3; ++i)
            if (slots[static_cast<size_t>(i)])
                takeInRange(names[i], Limit::TablePosition, CStrtod(slots[static_cast<size_t>(i)]->c_str()),
                            *targets[i], refusal);
        // One dowel registers the slide (the pins hold the board's edge): a second one's B,
        // or any other word, is refused rather than read as something else.
        if (std::string rest = value.substr(0, value.find('[')); rest.find_first_of("BCEFGHIJKLMNOPQRSTUVWYZ")
                                                                   != std::string::npos) {
            if (!refusal.empty())
                refusal += "; ";
            refusal += "DOWELS takes X, A and D only (one dowel, the pins hold the board's edge)";
        }
    } else if (is("DOWELHEIGHT=")) {
        takeInRange("DOWELHEIGHT", Limit::DowelHeight, CStrtod(value.c_str()), shop.dowelHeight, refusal);
    } else if (is("OVERHANG=")) {
        takeInRange("OVERHANG", Limit::TablePosition, CStrtod(value.c_str()), shop.largestOverhang, refusal);
    } else if (is("BOARDSTOCK=")) {
        applyBoardStock(value, shop, refusal);
    } else if (is("CONTROLLER=")) {
        std::string controller = name();
        for (char& c : controller)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        shop.controller = controller.empty() ? std::string("native") : controller;
    } else if (is("LABELPRINTER=")) {
        // A printer's name keeps its case: the print system matches it exactly.
        shop.labelPrinter = name();
    } else {
        return false;
    }
    return true;
}

} // namespace

SettingsRead ParseShopText(std::string_view text, ShopSettings& shop)
{
    return ReadKeyValueText(text, [&shop](std::string_view raw, std::string& refusal) {
        return applyLine(raw, shop, refusal);
    });
}

bool ShopFileExists(const std::filesystem::path& dir)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(dir / kShopFileName, error));
}

SettingsRead ReadShopFile(const std::filesystem::path& dir, ShopSettings& shop)
{
    if (!ShopFileExists(dir))
        return SettingsRead::success();
    return ReadSettingsFile(dir / kShopFileName, [&](std::string_view text) { return ParseShopText(text, shop); });
}

std::string FormatShopFile(const ShopSettings& s)
{
    std::string text = "[SHOP SETTINGS]\n";
    text += "[RAPIDRATE: inches per minute of a rapid move, both heads, for the run time]\n";
    text += CFormat("RAPIDRATE=%.3f\n", s.rapidRate);
    text += "[TOOLCHANGETIME: seconds one tool change takes, for the run time]\n";
    text += CFormat("TOOLCHANGETIME=%.3f\n", s.toolChangeTime);
    text += "[HEADDISTANCE: the smallest distance in inches between the Z head's X and the W head's U; 0 checks nothing]\n";
    text += CFormat("HEADDISTANCE=%.3f\n", s.headDistance);
    text += "[PINHEIGHT: inches the fixture pins stand above the table; 0 the thickest material]\n";
    text += CFormat("PINHEIGHT=%.3f\n", s.pinHeight);
    text += "[CODEPROFILE: the building code the stair calculator checks: irc, ibc, ada, uk-private, none]\n";
    text += CFormat("CODEPROFILE=%s\n", s.codeProfile.c_str());
    text += "[LABELSIZE: one printed label, W width and H height in inches]\n";
    text += CFormat("LABELSIZE=W%.3f H%.3f\n", s.labelWidth, s.labelHeight);
    text += "[LABELPRINTER: the printer labels go to; empty asks the first time]\n";
    text += CFormat("LABELPRINTER=%s\n", s.labelPrinter.c_str());
    text += "[BOARDSTOCK: board lengths on the rack for planning layouts, N the material (none: every other),"
            " L the lengths in feet, P the price per foot (none: fewest feet)]\n";
    text += "[DOWELS: a stringer longer than the table is cut in two settings; setting 1 drills a hole through each"
            " board that the slide brings over a dowel standing in the table, the board's edge along the pins:"
            " X across the board from the fixture's edge, A the dowel's table Y, D its diameter]\n";
    text += CFormat("DOWELS=X%.3f A%.3f D%.3f\n", s.dowelX, s.dowelY, s.dowelDiameter);
    text += "[DOWELHEIGHT: inches the dowel stands up into the board's hole; setting 2 may cut over a short one,"
            " 1/8 in above its top; 0 as high as the board]\n";
    text += CFormat("DOWELHEIGHT=%.3f\n", s.dowelHeight);
    text += "[OVERHANG: the most board in inches the shop supports past either end of the table]\n";
    text += CFormat("OVERHANG=%.3f\n", s.largestOverhang);
    auto feetList = [](const std::vector<float>& feet) {
        std::string list;
        for (float f : feet)
            list += (list.empty() ? "" : ",") + CFormat("%g", static_cast<double>(f));
        return list;
    };
    if (s.boardStock.empty())
        text += "BOARDSTOCK=L" + feetList(kDefaultBoardFeet) + "\n";
    for (const BoardStock& stock : s.boardStock) {
        text += "BOARDSTOCK=";
        if (!stock.material.empty())
            text += CFormat("N\"%s\" ", stock.material.c_str());
        text += "L" + feetList(stock.feet);
        if (stock.pricePerFoot > 0.0f)
            text += CFormat(" P%.3f", static_cast<double>(stock.pricePerFoot));
        text += "\n";
    }
    // A shop that chose no other controller keeps the file it had.
    if (s.controller != "native") {
        text += "[CONTROLLER: the controller programs are written for: native, linuxcnc, mach, grbl]\n";
        text += CFormat("CONTROLLER=%s\n", s.controller.c_str());
    }
    return text;
}

bool WriteShopFile(const std::filesystem::path& dir, const ShopSettings& shop, std::string* why)
{
    return WriteFileAtomically(dir / kShopFileName, WithCrLf(FormatShopFile(shop)), why);
}

} // namespace torvelix
