/*
 * Finds the texts of a project that windows-1251 cannot hold and puts them to the user as one
 * Yes/No question. UnsavableTextsAccepted drives it: FindUnsavableTexts sends the notes, then the
 * shapes of the photographs, then those of the plans through one TextCollector, and
 * UnsavableTextsQuestion words what was collected. The collecting order is the order of the
 * question, so when the list is cut short it is the later texts that go unnamed.
 */
#include "project/UnsavableTexts.h"

#include <QChar>
#include <algorithm>
#include <cstdio>

#include "drawing/text/MyText.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/nodes/MapNode.h"
#include "model/settings/CommonData.h"
#include "platform/host/HostServices.h"
#include "platform/text/Codepage.h"
#include "project/ProjectFileScene.h"

namespace {

constexpr std::size_t kNamedTexts = 12;    // texts the question names one by one
constexpr std::size_t kExcerptLength = 20;  // characters of a label shown in its name

// The label's beginning on one line, as its name shows it.
std::string Excerpt(const std::string& text) {
    // The length is counted on the raw text, before the line breaks are cleaned. A label of 20
    // characters is shown whole and one of 21 gets the ellipsis; each dropped '\r' makes the
    // excerpt one shorter.
    std::string line = Utf8Left(text, kExcerptLength);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::erase(line, '\r');
    if (Utf8Length(text) > kExcerptLength) line += "…";
    return line;
}

class TextCollector {
public:
    void Add(std::string name, const std::string& text) {
        std::u32string chars = CharsOutsideCp1251(text);
        // A text that fits leaves no entry, so an empty result means there is nothing to ask.
        if (chars.empty()) return;
        // A description copied to the node's marks and its plan node is named once.
        for (const UnsavableText& known : texts_)
            if (known.name == name && known.chars == chars) return;
        // The strings are moved only here, after the comparison above has finished with them.
        texts_.push_back({std::move(name), std::move(chars)});
    }

    void AddShapes(const ShapeList& list) {
        for (const Shape* s : list) {
            // Shapes of other kinds fail both casts and are passed over, as a null entry would be.
            if (const auto* node = dynamic_cast<const MapNode*>(s)) Add(NodeDescriptionName(*node), node->GetInfo());
            if (const auto* label = dynamic_cast<const MyText*>(s))
                Add("Надпись «" + Excerpt(label->Text()) + "»", label->Text());
        }
    }

    // Empties the collector, so it is called once, after the last Add.
    std::vector<UnsavableText> Take() { return std::move(texts_); }

private:
    std::vector<UnsavableText> texts_;
};

// A character as the question shows it: itself, or its code where it would not be seen.
std::string Shown(char32_t c) {
    // A space between the quotes would look like nothing, and a combining mark would attach to the
    // quote before it. So U+0301 is shown as its code and «ω» as itself.
    const bool visible = QChar::isPrint(c) && QChar::category(c) != QChar::Separator_Space &&
                         QChar::category(c) != QChar::Mark_NonSpacing && QChar::category(c) != QChar::Mark_Enclosing;
    if (visible) return "«" + CharToUtf8(c) + "»";
    // "U+", at most eight hex digits and the terminating zero take 11 bytes.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

}  // namespace

std::string NodeDescriptionName(const MapNode& node) {
    if (node.IsA(ShapeKinds::TsNode)) return "Описание точки съемки " + std::to_string(node.number);
    // This kind is named by its label, the others by their number.
    if (node.IsA(ShapeKinds::MapNodeOrient)) return "Описание вершины " + node.GetLabel();
    return "Описание узла " + std::to_string(node.number);
}

std::vector<UnsavableText> FindUnsavableTexts(const CommonData& data, const ManagList& photos, const PlanSet& plans) {
    TextCollector found;
    found.Add("Заметки", data.notes);
    for (const auto& photo : photos.photos) found.AddShapes(photo->list1);
    for (const ManagPlan* plan : plans) {
        // A plan set may have empty places.
        if (!plan) continue;
        found.AddShapes(plan->list1);
        found.AddShapes(plan->list2);
    }
    return found.Take();
}

std::string UnsavableTextsQuestion(const std::vector<UnsavableText>& texts, const std::string& file,
                                   const std::string& goOn) {
    std::string question =
        "В кодировке " + file + " (windows-1251) нет этих знаков, в файле они будут записаны как «?»:\n";
    for (std::size_t i = 0; i < std::min(texts.size(), kNamedTexts); ++i) {
        question += texts[i].name + ":";
        // The first character follows the colon after a space, the later ones after a comma:
        // "Заметки: «ω», U+2009".
        for (std::size_t k = 0; k < texts[i].chars.size(); ++k) question += (k ? ", " : " ") + Shown(texts[i].chars[k]);
        question += "\n";
    }
    // With 15 texts, 12 are named and this line counts the other 3.
    if (texts.size() > kNamedTexts) question += "и еще текстов: " + std::to_string(texts.size() - kNamedTexts) + "\n";
    question += goOn + " Чтобы вернуться и исправить тексты, нажмите «Нет».";
    return question;
}

bool UnsavableTextsAccepted(const ProjectScene& scene) {
    const std::vector<UnsavableText> texts = FindUnsavableTexts(scene.data, scene.photos, scene.plans);
    if (texts.empty()) return true;
    // Only Yes lets the save go on; any other answer counts as going back.
    return Host().MessageBox(UnsavableTextsQuestion(texts), "ZKV", MsgButtons::YesNo, MsgIcon::Warning) ==
           MsgAnswer::Yes;
}
