// The measuring-object dialog over a real photo set: where its sides come from, the kind
// rules, the two closings (Esc and the frame's closing step), keys R and Enter, the
// measuring object completed on a photograph, refused sides, and the undo buttons.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeHost.h"
#include "common/FileBytes.h"
#include "common/LocaleGuard.h"
#include "common/TempHome.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/ManagList.h"
#include "model/nodes/Orientir.h"
#include "model/settings/CommonData.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/NewShape.h"
#include "photogrammetry/ui/OrientDlg.h"
#include "platform/text/Numbers.h"
#include "platform/ui/TypedNumberField.h"

namespace {

struct CountingRecompute final : OrientRecompute {
    CountingRecompute() { SetOrientRecompute(this); }
    ~CountingRecompute() override { SetOrientRecompute(nullptr); }
    void Recompute(bool refit) override { (refit ? refits : plain)++; }
    int refits = 0, plain = 0;
};

// A complete measuring object in a photograph's list 1.
void GiveOrientir(Manag& m) {
    auto o = std::make_unique<Orientir>();
    o->AddVertex(std::make_unique<MapNodeOrient>("A", PointD(0, 0)));
    o->AddVertex(std::make_unique<MapNodeOrient>("B", PointD(10, 0)));
    o->AddVertex(std::make_unique<MapNodeOrient>("C", PointD(5, 8)));
    o->UpdateComplete();
    o->SetOwner(&m.list1);
    m.list1.PushBack(o.release());
}

// The dialog over a photo set, with a stand-in frame that records what the dialog asks
// and closes it as the main frame does (its closing step, then away).
class OrientScene {
public:
    OrientScene() {
        ToolWindow::SetCloseHandler([this](ToolWindow&) {
            ++closed;
            dlg->ApplyAndFinish();
            dlg->hide();
        });
    }
    ~OrientScene() { ToolWindow::SetCloseHandler({}); }

    void Open() {
        OrientDlgActions actions;
        actions.viewAll = [this] { ++viewAll; };
        actions.startOrientirTool = [this](ViewSide side) {
            started.push_back(side);
            (side == ViewSide::Left ? photos.LeftManag() : photos.RightManag())->StartNewShapeOnPhoto(ToolOrientir);
        };
        actions.activeView = [this] { return active; };
        actions.ensurePlanTriangles = [this] { ++planTriangles; };
        actions.redrawView = [this](ViewSide side) { redrawn.push_back(side); };
        dlg = new OrientDlg(&frame, photos, data, std::move(actions));
        dlg->show();
        const auto edits = dlg->findChildren<QLineEdit*>();
        ab = edits.at(0);
        bc = edits.at(1);
        ca = edits.at(2);
        kind = dlg->findChild<QComboBox*>();
        const auto buttons = dlg->findChildren<QPushButton*>();
        undoLeft = buttons.at(0);
        undoRight = buttons.at(1);
    }

    void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    void ChooseKind(int index) {
        kind->setCurrentIndex(index);
        emit kind->activated(index);
    }
    std::vector<std::string> Fields() const {
        return {ab->text().toStdString(), bc->text().toStdString(), ca->text().toStdString()};
    }
    std::string SideFile() const { return ReadFileBytes(home.Documents() / "zkv.txt"); }

    TempHome home;
    FakeHost host;
    CountingRecompute recompute;
    ManagList photos;
    CommonData data;
    int closed = 0, viewAll = 0, planTriangles = 0;
    std::vector<ViewSide> started, redrawn;
    std::optional<ViewSide> active;
    QWidget frame;  // after the model: the dialog, its child, goes first
    OrientDlg* dlg = nullptr;
    QLineEdit *ab = nullptr, *bc = nullptr, *ca = nullptr;
    QComboBox* kind = nullptr;
    QPushButton *undoLeft = nullptr, *undoRight = nullptr;
};

}  // namespace

TEST(OrientDlg, SidesComeFromTheFileUntilAPhotographHasItsObject) {
    {
        OrientScene s;
        s.data.iMoType = 2;
        s.Open();
        // No file yet: it is made with the entered sides, which the fields show.
        EXPECT_EQ(s.SideFile(), "1.7\r\n1.7\r\n1.7\r\n");
        EXPECT_EQ(s.Fields(), (std::vector<std::string>{"1.7", "1.7", "1.7"}));
        EXPECT_EQ(OrientDlg::Instance(), s.dlg);
    }
    EXPECT_EQ(OrientDlg::Instance(), nullptr);
    {
        OrientScene s;
        s.data.iMoType = 2;
        std::filesystem::create_directories(s.home.Documents());
        WriteFileBytes(s.home.Documents() / "zkv.txt", "2.5\r\n3\r\n4.1\r\n");
        s.Open();
        EXPECT_EQ(s.Fields(), (std::vector<std::string>{"2.5", "3", "4.1"}));
        EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));  // not before closing
        s.Key(s.ab, Qt::Key_Escape);
        EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{2.5, 3, 4.1}));
    }
    {
        OrientScene s;
        s.data.iMoType = 2;
        std::filesystem::create_directories(s.home.Documents());
        WriteFileBytes(s.home.Documents() / "zkv.txt", "9 9 9");
        GiveOrientir(*s.photos.LeftManag());
        const double diagonal = std::sqrt(1.7 * 1.7 + 1.7 * 1.7);
        s.photos.enteredSides = {2, 2, diagonal};
        s.Open();
        // The project's own sides, shown with fifteen digits; the file is not read.
        EXPECT_EQ(s.Fields(), (std::vector<std::string>{"2", "2", "2.40416305603426"}));
        s.dlg->ApplyAndFinish();
        EXPECT_EQ(s.SideFile(), "2\r\n2\r\n2.40416\r\n");
    }
}

TEST(OrientDlg, KindRulesAndTheFieldsTheyShow) {
    struct Case {
        int kind;
        const char *ab, *bc, *ca;
        bool bcShown, caShown;
        MeasuringSides sides;
    } cases[] = {
        {0, "2", "7", "9", false, false, {2, 2, 2}},
        {1, "3", "4", "77", true, false, {3, 4, 5}},
        {2, "3", "4", "6", true, true, {3, 4, 6}},
    };
    for (const Case& c : cases) {
        OrientScene s;
        s.data.iMoType = c.kind == 0 ? 2 : 0;
        s.Open();
        s.ChooseKind(c.kind);
        EXPECT_EQ(s.data.iMoType, c.kind);
        EXPECT_FALSE(s.ab->isHidden());
        EXPECT_EQ(!s.bc->isHidden(), c.bcShown) << c.kind;
        EXPECT_EQ(!s.ca->isHidden(), c.caShown) << c.kind;
        // The labels of hidden fields stay.
        for (QLabel* label : s.dlg->findChildren<QLabel*>()) EXPECT_FALSE(label->isHidden()) << c.kind;
        s.ab->setText(c.ab);
        s.bc->setText(c.bc);
        s.ca->setText(c.ca);
        s.Key(s.ab, Qt::Key_Escape);
        EXPECT_EQ(s.photos.enteredSides, c.sides) << c.kind;
    }
}

TEST(OrientDlg, EscapeSetsTheNodeSizeTheFramesClosingDoesNot) {
    {
        OrientScene s;
        s.Open();
        s.ab->setText("2");
        s.Key(s.ab, Qt::Key_Escape);
        EXPECT_TRUE(s.dlg->Applied());
        EXPECT_TRUE(s.data.defaultNodeSizeDone);
        EXPECT_DOUBLE_EQ(s.data.nodeSizeP, 0.035);
        EXPECT_EQ(s.recompute.refits, 1);  // the closing step after it changed nothing
        EXPECT_EQ(s.recompute.plain, 0);
        EXPECT_EQ(s.viewAll, 1);
        EXPECT_EQ(s.closed, 1);
        EXPECT_EQ(s.SideFile(), "2\r\n2\r\n2\r\n");
    }
    {
        OrientScene s;
        s.Open();
        ASSERT_EQ(s.started, (std::vector<ViewSide>{ViewSide::Left, ViewSide::Right}));
        s.ab->setText("2");
        // Another command (the F key) closes the tools: the frame's closing step.
        s.dlg->ApplyAndFinish();
        s.dlg->ApplyAndFinish();
        EXPECT_FALSE(s.data.defaultNodeSizeDone);
        EXPECT_DOUBLE_EQ(s.data.nodeSizeP, 0.01);
        EXPECT_EQ(s.recompute.refits, 1);
        EXPECT_EQ(s.viewAll, 1);
        EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{2, 2, 2}));
        // Both photographs leave the measuring-object tool.
        for (Manag* m : {s.photos.LeftManag(), s.photos.RightManag()}) {
            EXPECT_EQ(m->CurrentTool(), m->DrawTool());
            EXPECT_FALSE(m->creating);
        }
    }
}

TEST(OrientDlg, KeyRShowsTheFittedSidesAndEnterKeepsTheDialog) {
    LocaleGuard guard("ru_RU.UTF-8");
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    {
        OrientScene s;
        s.data.iMoType = 2;
        s.photos.fittedSides = {1.23456, 2, 3.00004};
        s.Open();
        s.Key(s.bc, Qt::Key_R, "r");
        // The fields show the fitted sides, and the key then goes on as any key does: the
        // focused field receives the letter after the value it now shows.
        EXPECT_EQ(s.Fields(), (std::vector<std::string>{"1.2346", "2r", "3"}));
        s.bc->setText("2");  // the user takes the letter out again

        s.ab->setText("2.5");
        s.Key(s.ab, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(s.dlg->SideAB(), 2.5);
        EXPECT_EQ(s.closed, 0);
        // A decimal comma reads as the point; a text that is no number is refused with
        // a message and keeps the previous value.
        s.ab->setText("2,7");
        s.Key(s.ab, Qt::Key_Enter);
        EXPECT_DOUBLE_EQ(s.dlg->SideAB(), 2.7);
        EXPECT_TRUE(s.host.Messages().empty());
        for (const char* text : {"abc", "", "2,7.1"}) {
            s.ab->setText(text);
            s.Key(s.ab, Qt::Key_Enter);
            EXPECT_DOUBLE_EQ(s.dlg->SideAB(), 2.7) << text;
        }
        EXPECT_EQ(s.host.Messages(), std::vector<std::string>(3, kNotANumberMessage));
        EXPECT_EQ(s.recompute.refits, 0);
    }
    QLocale::setDefault(saved);
}

TEST(OrientDlg, TypedSidesTakeADecimalCommaAndRefuseOtherText) {
    LocaleGuard guard("ru_RU.UTF-8");
    struct Case {
        const char* typed;  // typed key by key into the side A --> B of an equilateral triangle
        std::optional<double> side;  // none: refused
    };
    const Case cases[] = {
        {"1,7", 1.7}, {"1.7", 1.7}, {" 1.75 ", 1.75},
        {"1,7,5", std::nullopt}, {"1,7m", std::nullopt}, {"1e", std::nullopt}, {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        OrientScene s;
        std::filesystem::create_directories(s.home.Documents());
        WriteFileBytes(s.home.Documents() / "zkv.txt", "2\r\n2\r\n2\r\n");
        s.Open();
        s.ab->clear();
        for (const char ch : std::string(c.typed)) s.Key(s.ab, QChar(ch).toUpper().unicode(), QString(QChar(ch)));
        // The field keeps every key typed.
        EXPECT_EQ(s.ab->text().toStdString(), c.typed);
        s.Key(s.ab, Qt::Key_Escape);
        if (c.side) {
            EXPECT_TRUE(s.host.Messages().empty());
            EXPECT_EQ(s.closed, 1);
            EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{*c.side, *c.side, *c.side}));
            EXPECT_EQ(s.recompute.refits, 1);
        } else {
            // Refused: the message, the dialog stays, nothing applied, saved or refitted.
            EXPECT_EQ(s.host.Messages(), std::vector<std::string>{kNotANumberMessage});
            EXPECT_EQ(s.closed, 0);
            EXPECT_FALSE(s.dlg->Applied());
            EXPECT_DOUBLE_EQ(s.dlg->SideAB(), 2.0);
            EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));
            EXPECT_EQ(s.SideFile(), "2\r\n2\r\n2\r\n");
            EXPECT_EQ(s.recompute.refits, 0);
            EXPECT_EQ(s.ab->text().toStdString(), c.typed);  // still there to be mended
        }
    }
}

// Letters typed into a side stay in the field; every way of taking the sides then says
// "Введите число." and changes neither the sides nor the fit. Only the frame's closing,
// which cannot be refused, refits, with the sides the photographs had.
TEST(OrientDlg, LettersInASideAreShownAndRefusedOnEveryWay) {
    enum class Take { Enter, Escape, KindChanged, ObjectCompleted, FrameCloses };
    const struct {
        const char* name;
        Take take;
    } ways[] = {{"Enter", Take::Enter},
                {"Esc", Take::Escape},
                {"another kind", Take::KindChanged},
                {"triangle completed", Take::ObjectCompleted},
                {"frame closes the tools", Take::FrameCloses}};
    for (const auto& way : ways) {
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(std::string(way.name) + ", field " + std::to_string(field));
            OrientScene s;
            s.data.iMoType = 2;
            std::filesystem::create_directories(s.home.Documents());
            WriteFileBytes(s.home.Documents() / "zkv.txt", "3\r\n4\r\n5\r\n");
            s.photos.fittedSides = {3.001, 3.999, 5.002};
            s.Open();
            QLineEdit* edit = std::vector<QLineEdit*>{s.ab, s.bc, s.ca}[field];
            edit->setFocus();
            edit->clear();
            for (const char* key : {"a", "b", "c"}) s.Key(edit, QChar(key[0]).toUpper().unicode(), key);
            EXPECT_EQ(edit->text().toStdString(), "abc");

            switch (way.take) {
                case Take::Enter: s.Key(edit, Qt::Key_Return); break;
                case Take::Escape: s.Key(edit, Qt::Key_Escape); break;
                case Take::KindChanged: s.ChooseKind(1); break;
                case Take::FrameCloses: s.dlg->ApplyAndFinish(); break;
                case Take::ObjectCompleted: {
                    s.active = ViewSide::Right;
                    ViewPort vp;
                    for (PointD p : {PointD(0, 0), PointD(10, 0), PointD(5, 8)}) {
                        vp.mouseWorld = p;
                        s.photos.RightManag()->NewShapeTool()->OnClick(&vp);
                    }
                    break;
                }
            }
            EXPECT_EQ(s.host.Messages(), std::vector<std::string>{kNotANumberMessage});
            EXPECT_EQ(edit->text().toStdString(), "abc");
            EXPECT_DOUBLE_EQ(s.dlg->SideAB(), 3.0);
            EXPECT_DOUBLE_EQ(s.dlg->SideBC(), 4.0);
            EXPECT_DOUBLE_EQ(s.dlg->SideCA(), 5.0);
            EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));
            EXPECT_EQ(s.photos.fittedSides, (MeasuringSides{3.001, 3.999, 5.002}));
            EXPECT_EQ(s.SideFile(), "3\r\n4\r\n5\r\n");
            EXPECT_FALSE(s.data.defaultNodeSizeDone);
            EXPECT_EQ(s.closed, 0);
            EXPECT_EQ(s.recompute.refits, way.take == Take::FrameCloses ? 1 : 0);
            EXPECT_EQ(s.recompute.plain, 0);
        }
    }
}

TEST(OrientDlg, SidesThatMakeNoTriangleAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        MeasuringSides sides;
        bool valid;
    } table[] = {
        {{3, 4, 5}, true},    {{1, 1, 1.999}, true}, {{1, 1, 2}, false},   {{0, 1, 1}, false},
        {{-1, 2, 2}, false},  {{2, -1, 2}, false},   {{1, 2, 5}, false},   {{nan, 1, 1}, false},
        {{1, std::numeric_limits<double>::infinity(), 1}, false},
    };
    for (const Case& c : table)
        EXPECT_EQ(OrientDlg::ValidSides(c.sides), c.valid) << c.sides.AB << " " << c.sides.BC << " " << c.sides.CA;

    OrientScene s;
    s.data.iMoType = 2;
    s.Open();
    s.ab->setText("1");
    s.bc->setText("2");
    s.ca->setText("5");
    s.Key(s.ab, Qt::Key_Escape);
    // Esc is refused: the message, the dialog stays, nothing applied, saved or refitted.
    EXPECT_EQ(s.host.Messages(), std::vector<std::string>{OrientDlg::kBadSidesMessage});
    EXPECT_EQ(s.closed, 0);
    EXPECT_FALSE(s.dlg->Applied());
    EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));
    EXPECT_EQ(s.SideFile(), "1.7\r\n1.7\r\n1.7\r\n");
    EXPECT_EQ(s.recompute.refits, 0);
    EXPECT_FALSE(s.data.defaultNodeSizeDone);

    // The frame's closing cannot be refused: the photographs keep the previous sides.
    s.dlg->ApplyAndFinish();
    EXPECT_EQ(s.host.Messages().size(), 2u);
    EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));
    EXPECT_EQ(s.recompute.refits, 1);
}

// Sides kept in the side-length file that make no triangle, or are longer than any
// measuring object, reach the fields, and every way of applying them refuses them with
// the message: nothing is applied, saved or fitted with them. A side no double holds makes the file unusable: it takes the entered sides.
TEST(OrientDlg, SidesFromTheFileThatMakeNoTriangleNeverReachAFit) {
    enum class Apply { Escape, FrameCloses, ObjectCompleted };
    const struct {
        const char* file;
        int kind;
        Apply apply;
    } refused[] = {
        {"-1 0 5", 2, Apply::Escape},
        {"-1 0 5", 2, Apply::FrameCloses},
        {"-1 0 5", 2, Apply::ObjectCompleted},
        {"0 0 0", 0, Apply::Escape},
        {"3 4 100", 2, Apply::FrameCloses},
        {"-2 3 3", 1, Apply::ObjectCompleted},
        {"1e300 1 1", 0, Apply::Escape},
        {"2 2 1500", 2, Apply::FrameCloses},
        {"1000.5 1000.5 1000.5", 2, Apply::ObjectCompleted},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind) + " way " +
                     std::to_string(static_cast<int>(c.apply)));
        OrientScene s;
        s.data.iMoType = c.kind;
        std::filesystem::create_directories(s.home.Documents());
        WriteFileBytes(s.home.Documents() / "zkv.txt", c.file);
        s.Open();
        switch (c.apply) {
            case Apply::Escape: s.Key(s.ab, Qt::Key_Escape); break;
            case Apply::FrameCloses: s.dlg->ApplyAndFinish(); break;
            case Apply::ObjectCompleted: {
                s.active = ViewSide::Right;
                ViewPort vp;
                for (PointD p : {PointD(0, 0), PointD(10, 0), PointD(5, 8)}) {
                    vp.mouseWorld = p;
                    s.photos.RightManag()->NewShapeTool()->OnClick(&vp);
                }
                break;
            }
        }
        EXPECT_EQ(s.host.Messages(), std::vector<std::string>{OrientDlg::kBadSidesMessage});
        EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{1.7, 1.7, 1.7}));
        EXPECT_EQ(s.photos.fittedSides, (MeasuringSides{1.7, 1.7, 1.7}));
        EXPECT_EQ(s.SideFile(), c.file);
        EXPECT_FALSE(s.data.defaultNodeSizeDone);
        // Only the frame's closing refits, with the sides the photographs had.
        EXPECT_EQ(s.recompute.refits, c.apply == Apply::FrameCloses ? 1 : 0);
    }

    OrientScene s;
    s.data.iMoType = 2;
    std::filesystem::create_directories(s.home.Documents());
    WriteFileBytes(s.home.Documents() / "zkv.txt", "1e999\r\n1\r\n1\r\n");
    s.Open();
    EXPECT_EQ(s.Fields(), (std::vector<std::string>{"1.7", "1.7", "1.7"}));
    EXPECT_EQ(s.SideFile(), "1.7\r\n1.7\r\n1.7\r\n");
}

TEST(OrientDlg, StatusesToolsAndUndoButtons) {
    OrientScene s;
    GiveOrientir(*s.photos.LeftManag());
    s.Open();
    EXPECT_EQ(s.dlg->LeftStatus(), " Мерн.объект установлен");
    EXPECT_EQ(s.dlg->RightStatus(), " не установлен");
    EXPECT_EQ(s.started, std::vector<ViewSide>{ViewSide::Right});
    EXPECT_FALSE(s.undoLeft->isEnabled());
    EXPECT_TRUE(s.undoRight->isEnabled());
    EXPECT_EQ(s.undoRight->toolTip().toStdString(), "Отменить предыдущую точку мерн.объекта");

    Manag& right = *s.photos.RightManag();
    auto* marking = dynamic_cast<Orientir*>(right.NewShapeTool()->GetShape());
    ASSERT_NE(marking, nullptr);
    ViewPort vp;
    for (PointD p : {PointD(0, 0), PointD(10, 0)}) {
        vp.mouseWorld = p;
        right.NewShapeTool()->OnClick(&vp);
    }
    ASSERT_EQ(marking->vertices.size(), 2u);
    s.undoRight->click();
    EXPECT_EQ(marking->vertices.size(), 1u);
    EXPECT_EQ(s.redrawn, std::vector<ViewSide>{ViewSide::Right});
    // The left photograph is not being marked: its button only redraws.
    s.undoLeft->setEnabled(true);
    s.undoLeft->click();
    EXPECT_EQ(marking->vertices.size(), 1u);
}

TEST(OrientDlg, CompletedObjectAppliesTheSidesAtOnce) {
    OrientScene s;
    s.Open();
    s.ab->setText("2.5");
    s.active = ViewSide::Right;
    Manag& right = *s.photos.RightManag();
    ViewPort vp;
    for (PointD p : {PointD(0, 0), PointD(10, 0), PointD(5, 8)}) {
        vp.mouseWorld = p;
        right.NewShapeTool()->OnClick(&vp);
    }
    // Counter-clockwise: the object stands in the photograph, its tool has ended, the
    // sides are applied and saved, and the plans get their triangle; nothing is refitted.
    EXPECT_NE(right.FindOrientir(), nullptr);
    EXPECT_EQ(right.CurrentTool(), right.DrawTool());
    EXPECT_EQ(s.dlg->RightStatus(), " Мерн.объект установлен");
    EXPECT_FALSE(s.undoRight->isEnabled());
    EXPECT_EQ(s.dlg->LeftStatus(), " не установлен");
    EXPECT_EQ(s.photos.enteredSides, (MeasuringSides{2.5, 2.5, 2.5}));
    EXPECT_EQ(s.SideFile(), "2.5\r\n2.5\r\n2.5\r\n");
    EXPECT_EQ(s.planTriangles, 1);
    EXPECT_EQ(s.recompute.refits + s.recompute.plain, 0);
    EXPECT_FALSE(s.dlg->Applied());
}
