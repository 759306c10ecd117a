/*
 * Formats an already calculated crater as an HTML page and saves it. CraterReportHtml collects the
 * page as UTF-8 lines, with the small helpers supplying cells, the sketch and the weight sentence;
 * WriteCraterReport checks the sizes, converts the text to windows-1251 and writes it. The weight,
 * volume and perimeter are printed as handed in, and only the frozen factor is applied here. Sizes
 * and layer figures use the user's decimal separator through UserNumber, the results FormatDouble
 * with three decimals.
 */
#include "crater/CraterReport.h"

#include <QString>
#include <QUrl>

#include "crater/ChargeWeight.h"
#include "geometry/Geometry.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlValue.h"
#include "platform/host/DurableFile.h"
#include "platform/text/Codepage.h"
#include "platform/text/Numbers.h"

namespace {

// A number in the "%g" form with the user's decimal separator, no grouping.
std::string UserNumber(double v, const std::string& separator) {
    // Only the dot is swapped, so 2.5 with a comma becomes 2,5 and a whole number stays as it is.
    std::string text = FormatG(v);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

// Inserts the value as it stands, so text that may hold markup characters must go through
// HtmlEscape first.
std::string Cell(const std::string& value) { return "<td><div align=\"center\">" + value + "</div></td>"; }

// The sketch line: the one-layer or the layered cross-section at its shown size.
std::string PictureLine(const CraterReportInput& in) {
    const bool layered = in.layers.size() > 1;
    const std::string src = FileUrl(in.dataFolder / (layered ? "voronka2.jpg" : "voronka1.jpg"));
    // Each piece continues right after the closing quote of src and also ends the image and its
    // paragraph.
    const char* size = layered ? " width=\"512\" height=\"214\"></p>" : " width=\"376\" height=\"162\"></p>";
    return "<p align=\"center\"><img src=\"" + HtmlEscape(src) + "\"" + size;
}

// The weight at the charge depth, or the same "no solution" the wizard shows.
std::string WeightLine(const CraterReportInput& in) {
    const std::string depth = "h = " + FormatDouble(in.h, 3) + " м.";
    if (!in.C) return "Вес сосредоточенного заряда: решение отсуствует при глубине заложения " + depth;
    return "Вес сосредоточенного заряда C = " + FormatDouble(*in.C, 3) + " кг при глубине заложения " + depth;
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
    std::string out;
    // Quotes are replaced after Escape has run; the other way round, the ampersand of the quote's
    // reference would itself be escaped. Going byte by byte is sound for UTF-8, whose multi-byte
    // sequences never contain the quote's byte.
    for (char c : XmlDoc::Escape(text)) out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
}

// Percent-encoding leaves plain ASCII, so a folder name with Cyrillic letters survives the later
// conversion to windows-1251.
std::string FileUrl(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded().toStdString();
}

// The page declares windows-1251 although the returned string is UTF-8; the two agree only after
// the conversion in WriteCraterReport.
std::string CraterReportHtml(const CraterReportInput& in) {
    const std::string& sep = in.decimalSeparator;
    std::vector<std::string> lines{
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">",
        "<html>",
        "<head>",
        "<title>Параметры воронки</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "</head>",
        "<body bgcolor=\"#FFFFFF\">",
        "<p align=\"center\"><font size=\"5\">Воронка №" + FormatInt(in.number, 0) + " </font></p>",
        "<p align=\"center\"><font size=\"4\"><font size=\"4\">Снимки: " + HtmlEscape(in.photoText) +
            "</font></font></p>",
        "<hr>",
    };
    // Without layers there is no sketch, and the table below keeps just its heading row.
    if (!in.layers.empty()) lines.push_back(PictureLine(in));
    const std::vector<std::string> size{
        "<p align=\"center\"><font size=\"4\"><strong>Радиус R</strong>: расчетный - " +
            UserNumber(Round3(in.computedRadius), sep) + "м, принятый- " + UserNumber(in.R, sep) + "м.</font></p>",
        "<div align=\"center\">",
        "<p><font size=\"4\"><strong>Глубина Z</strong>: расчетная - " + UserNumber(Round3(in.computedDepth), sep) +
            "м, принятая - " + UserNumber(in.H, sep) + "м.</font></p>",
        "<p><font size=\"4\"><strong>Количество слоев</strong>: " + std::to_string(in.layers.size()) +
            ".</font></p>",
        "<table width=\"90%\" border=\"1\">",
        "<tr> ",
        "<td width=\"5%\"><div align=\"center\">№</div></td>",
        "<td width=\"10%\"><div align=\"center\"><font size=\"3\">Высота слоя, м</font></div></td>",
        "<td width=\"54%\"><div align=\"center\">Тип грунта</div></td>",
        "<td width=\"9%\"><div align=\"center\">Мерзлый</div></td>",
        "<td width=\"22%\"><div align=\"center\">Уд.расход ВВ, кг/м^3</div></td>",
        "</tr>",
    };
    // This block opens the table and a centred div that the tail closes, so the layer rows must go
    // between the two.
    lines.insert(lines.end(), size.begin(), size.end());
    for (std::size_t i = 0; i < in.layers.size(); ++i) {
        const CraterLayer& l = in.layers[i];
        lines.push_back("<tr> ");
        lines.push_back(Cell(std::to_string(i + 1)));
        // The height as typed, even for the first layer, which CalculateCharge cuts to fit the
        // charge depth.
        lines.push_back(Cell(UserNumber(l.height, sep)));
        lines.push_back(Cell(HtmlEscape(SoilTypeName(l.soil))));
        lines.push_back(Cell(l.frozen ? "да" : "нет"));
        // Shows the q the calculation used: a frozen layer typed as 1.2 appears as 1.8.
        lines.push_back(Cell(UserNumber(EffectiveCharge(l), sep)));
        lines.push_back("</tr>");
    }
    const std::vector<std::string> tail{
        "</table>",
        "<p><font size=\"4\">" + WeightLine(in) + "</font></p>",
        "<p><font size=\"4\">Объем выброшенного грунта V = " + FormatDouble(in.V, 3) + " м^3.</font></p>",
        "<p><font size=\"4\">Периметр воронки P = " + FormatDouble(in.P, 3) + " м.</font></p>",
        "<hr>",
        "</div>",
        "</body>",
        "</html>",
    };
    lines.insert(lines.end(), tail.begin(), tail.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

CraterReportWritten WriteCraterReport(const CraterReportInput& in, const std::filesystem::path& folder) {
    CraterReportWritten out;
    // Checked before anything is written, so a report from an earlier run stays in place.
    if (in.R == 0.0 || in.H == 0.0) {
        out.message = kNoDataMessage;
        return out;
    }
    const std::filesystem::path target = folder / kCraterReportName;
    if (!WriteFileDurably(target, Utf8ToCp1251(CraterReportHtml(in)))) {
        out.message = "Не удается записать файл " + target.string() + ".";
        return out;
    }
    // Set only after a successful write, so an empty path means failure and message holds the
    // reason.
    out.path = target;
    return out;
}
