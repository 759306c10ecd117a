// The photograph loading dialog over a real photo set and a camera database made here:
// the camera lists (sorting, the default camera, a stored camera, what closing applies),
// loading through the fake chooser, refused files, the list's rows and clicks, removal,
// and the chooser's filter.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/dialogs/BmpPathDlg.h"
#include "common/FakeHost.h"
#include "common/FileBytes.h"
#include "common/JpegFiles.h"
#include "common/TempHome.h"
#include "model/camera/CameraBase.h"
#include "model/frame/OrientRecompute.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecoder.h"
#include "model/settings/CommonData.h"
#include "photogrammetry/OrientSolver.h"
#include "platform/ui/FileFilter.h"

namespace {

// Splits the calls by their argument, so a test can tell a refit from a plain recompute:
// Recompute(true) raises refits and leaves plain alone.
struct CountingRecompute final : OrientRecompute {
    void Recompute(bool refit) override { (refit ? refits : plain)++; }
    int refits = 0, plain = 0;
};

// Makes and numbers in an order that only a case-insensitive sort puts right; the main
// camera's number is not the first of its list.
const char* const kCameraBase =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<baza>\n"
    "<Camera marka=\"nikon\">\n<model>D90</model>\n<nomer>1</nomer>\n<diag>0.028</diag>\n<f>0.018</f>\n"
    "<distor>0</distor>\n<xf>0</xf>\n<yf>0</yf>\n<xm>0</xm>\n<ym>0</ym>\n</Camera>\n"
    "<Camera marka=\"Canon\">\n<model>EOS</model>\n<nomer>10</nomer>\n<diag>0.027</diag>\n<f>0.017</f>\n"
    "<distor>0</distor>\n<xf>0</xf>\n<yf>0</yf>\n<xm>0</xm>\n<ym>0</ym>\n</Camera>\n"
    "<Camera marka=\"Canon\">\n<model>EOS</model>\n<nomer>2</nomer>\n<diag>0.0268</diag>\n<f>0.018</f>\n"
    "<distor>3000</distor>\n<xf>0.0001</xf>\n<yf>0.0002</yf>\n<xm>0.0003</xm>\n<ym>0.0004</ym>\n<main>1</main>\n"
    "</Camera>\n"
    "<Camera marka=\"Canon\">\n<model>EOS</model>\n<nomer>1</nomer>\n<diag>0.0269</diag>\n<f>0.019</f>\n"
    "<distor>0</distor>\n<xf>0</xf>\n<yf>0</yf>\n<xm>0</xm>\n<ym>0</ym>\n</Camera>\n"
    "<Camera marka=\"Canon\">\n<model>a-series</model>\n<nomer>7</nomer>\n<diag>0.007</diag>\n<f>0.005</f>\n"
    "<distor>0</distor>\n<xf>0</xf>\n<yf>0</yf>\n<xm>0</xm>\n<ym>0</ym>\n</Camera>\n"
    "<Camera marka=\"agfa\">\n<model>ePhoto</model>\n<nomer>1</nomer>\n<diag>0.006</diag>\n<f>0.004</f>\n"
    "<distor>0</distor>\n<xf>0</xf>\n<yf>0</yf>\n<xm>0</xm>\n<ym>0</ym>\n</Camera>\n"
    "<Camera marka=\"Zeiss\">\n<model>Z1</model>\n<nomer>1</nomer>\n<diag>0.009</diag>\n<f>0.007</f>\n"
    "<distor>0</distor>\n<xf>0</xf>\n<yf>0</yf>\n<xm>0</xm>\n<ym>0</ym>\n</Camera>\n"
    "</baza>\n";

std::vector<std::string> Items(const QComboBox& box) {
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
    return items;
}

// The dialog with its model, a camera database, a stand-in frame that closes it as the
// main frame does (closing step, then away) and a progress window that records.
class LoadScene {
public:
    // The close handler is static, one for the whole process, and here it captures this scene.
    // Finish runs while the dialog is still shown, and dlg is null until Open, so nothing may
    // close a tool window before that.
    LoadScene() {
        ToolWindow::SetCloseHandler([this](ToolWindow&) {
            ++closed;
            dlg->Finish();
            dlg->hide();
        });
    }
    // Both hooks are global and point into this object, so they are cleared before its members go;
    // the dialog, destroyed later with frame, then finds neither of them.
    ~LoadScene() {
        ToolWindow::SetCloseHandler({});
        SetOrientRecompute(nullptr);
    }

    // Runs inside the initializer of cameras, because CameraBase reads the folder in its
    // constructor and the file must be there by then. Returning the same reference lets the call
    // take the place of home.
    static TempHome& WithBase(TempHome& home) {
        WriteFileBytes(home.Path() / "fotoBase1.xml", kCameraBase);
        return home;
    }

    // Settings that a test stores in data must be set before this call, since the dialog picks its
    // camera while it opens. Counting starts before the dialog is built, so a recompute during
    // opening shows up as well.
    void Open() {
        // The controller installs itself as the recompute; the counter takes over.
        SetOrientRecompute(&recompute);
        BmpPathDlgActions actions;
        actions.fitView = [this](ViewSide side) { fitted.push_back(side); };
        actions.redrawAllViews = [this] { ++redrawAll; };
        actions.showLoadProgress = [this] {
            auto window = std::make_unique<QWidget>();
            auto* bar = new QProgressBar(window.get());
            // The pair takes the maximum at the moment of the signal, so a range set after the
            // value would be noticed. A fresh QProgressBar stands at -1, which makes the first
            // setValue(0) a change too: three files record (3,0), (3,1), (3,2), (3,3). The
            // connection ends with the bar, which the window owns.
            QObject::connect(bar, &QProgressBar::valueChanged, [this, bar](int v) {
                progress.push_back({bar->maximum(), v});
            });
            return window;
        };
        dlg = new BmpPathDlg(&frame, photos, data, &cameras, &solver, std::move(actions));
        dlg->show();
    }

    std::filesystem::path Jpeg(const std::string& name, int w = 48, int h = 32) { return MakeJpeg(dir, name, w, h); }
    // The answer has to be queued before LoadPhotos, which asks the fake host for files. An empty
    // list plays the cancelled chooser.
    void Choose(std::vector<std::filesystem::path> files) {
        host.openFilesAnswers.push_back(std::move(files));
        dlg->LoadPhotos();
    }
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        QTreeWidget& list = *dlg->PhotoList();
        for (int r = 0; r < list.topLevelItemCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < list.columnCount(); ++c) row.push_back(list.topLevelItem(r)->text(c).toStdString());
            rows.push_back(row);
        }
        return rows;
    }
    // Takes a point in viewport coordinates, as item views get their mouse events through the
    // viewport and not the outer widget. sendEvent delivers at once, so the selection and the
    // button can be checked right after the call.
    void ClickList(QPoint at) {
        QWidget* viewport = dlg->PhotoList()->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
    }
    QPoint RowPoint(int row) const {
        return dlg->PhotoList()->visualItemRect(dlg->PhotoList()->topLevelItem(row)).center();
    }

    TempHome home;
    TempFolder dir{"zkv-photos"};
    FakeHost host;
    // Members are built in declaration order, so home must stand above cameras, whose initializer
    // writes into it and then reads it.
    CameraBase cameras{WithBase(home).Path()};
    OrientSolver solver;
    CountingRecompute recompute;
    ManagList photos;
    CommonData data;
    int closed = 0, redrawAll = 0;
    std::vector<ViewSide> fitted;
    std::vector<std::pair<int, int>> progress;  // (maximum, value)
    QWidget frame;  // after the model: the dialog, its child, goes first
    BmpPathDlg* dlg = nullptr;
};

}  // namespace

// A project without a stored camera gets the one marked main in the database. Opening already puts
// its diagonal, focal length, xf, yf and distortion into the solver; the sensor offsets and the
// refit wait for closing.
TEST(BmpPathDlg, NewProjectTakesTheDefaultCameraAndClosingAppliesIt) {
    LoadScene s;
    ASSERT_TRUE(s.cameras.IsLoaded());
    s.data.bfmod = true;
    s.Open();
    // A plain byte sort would give Canon, Zeiss, agfa, nikon. Canon also stands in four records
    // and EOS in three, yet each appears once in its list.
    EXPECT_EQ(Items(*s.dlg->MakeBox()), (std::vector<std::string>{"agfa", "Canon", "nikon", "Zeiss"}));
    EXPECT_EQ(Items(*s.dlg->ModelBox()), (std::vector<std::string>{"a-series", "EOS"}));
    EXPECT_EQ(Items(*s.dlg->NumberBox()), (std::vector<std::string>{"1", "10", "2"}));  // numbers as text
    EXPECT_EQ(s.dlg->MakeBox()->currentText(), "Canon");
    EXPECT_EQ(s.dlg->ModelBox()->currentText(), "EOS");
    EXPECT_EQ(s.dlg->NumberBox()->currentText(), "2");
    EXPECT_FALSE(s.data.bfmod);
    // The default camera's values, but not its sensor offsets, before anything is applied.
    EXPECT_DOUBLE_EQ(s.solver.diag, 0.0268);
    EXPECT_DOUBLE_EQ(s.solver.focus, 0.018);
    EXPECT_DOUBLE_EQ(s.solver.xf, 0.0001);
    EXPECT_DOUBLE_EQ(s.solver.yf, 0.0002);
    EXPECT_DOUBLE_EQ(s.solver.radialDistortion, 3000);
    EXPECT_DOUBLE_EQ(s.solver.xm, 0);
    EXPECT_EQ(s.recompute.refits, 0);
    // "zkv.txt" is made when missing.
    EXPECT_EQ(ReadFileBytes(s.home.Documents() / "zkv.txt"), "1.7\r\n1.7\r\n1.7\r\n");

    // The key is sent to the list and not to the dialog, so closing has to work while the list has
    // the focus.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(s.dlg->PhotoList(), &esc);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.recompute.refits, 1);
    EXPECT_EQ(s.data.marka, "Canon");
    EXPECT_EQ(s.data.model, "EOS");
    EXPECT_EQ(s.data.nomer, "2");
    EXPECT_DOUBLE_EQ(s.solver.xm, 0.0003);
    EXPECT_DOUBLE_EQ(s.solver.ym, 0.0004);
}

// Covers both states of the change flag: Finish leaves the solver alone when the stored camera was
// only shown, and applies the camera once the user has picked another.
TEST(BmpPathDlg, StoredCameraStaysUntilTheUserChangesIt) {
    LoadScene s;
    s.data.marka = "Canon";
    s.data.model = "EOS";
    s.data.nomer = "10";
    s.data.bfmod = true;
    s.Open();
    EXPECT_EQ(s.dlg->NumberBox()->currentText(), "10");
    EXPECT_FALSE(s.dlg->CameraChanged());
    EXPECT_TRUE(s.data.bfmod);
    s.dlg->Finish();
    EXPECT_EQ(s.recompute.refits, 0);
    // The database gives this camera a diagonal of 0.027, so 0.007, the solver's starting value,
    // shows that neither opening nor Finish copied the record.
    EXPECT_DOUBLE_EQ(s.solver.diag, 0.007);  // untouched

    // The user picks another make: models and numbers follow, the first of each chosen.
    LoadScene t;
    // This second scene takes over the global close handler and recompute hook, so the first one
    // is finished with before it starts.
    t.data.marka = "Canon";
    t.data.model = "EOS";
    t.data.nomer = "10";
    t.data.bfmod = true;
    t.Open();
    QComboBox& make = *t.dlg->MakeBox();
    make.setCurrentIndex(make.findText("nikon"));
    // setCurrentIndex does not raise activated, which QComboBox keeps for a choice by the user, so
    // the test emits it.
    emit make.activated(make.currentIndex());
    EXPECT_TRUE(t.dlg->CameraChanged());
    EXPECT_FALSE(t.data.bfmod);
    EXPECT_EQ(Items(*t.dlg->ModelBox()), std::vector<std::string>{"D90"});
    EXPECT_EQ(t.dlg->NumberBox()->currentText(), "1");
    t.dlg->Finish();
    EXPECT_EQ(t.recompute.refits, 1);
    EXPECT_EQ(t.data.marka, "nikon");
    EXPECT_DOUBLE_EQ(t.solver.diag, 0.028);
}

TEST(BmpPathDlg, IncompleteOrUnknownCameraIsNotApplied) {
    // A make without models: the message, and the settings keep their camera.
    LoadScene s;
    s.Open();
    QComboBox& make = *s.dlg->MakeBox();
    // The box offers Kodak but the database has no such make, so no model or number can follow and
    // Finish has an incomplete choice to refuse.
    make.addItem("Kodak");
    make.setCurrentIndex(make.findText("Kodak"));
    emit make.activated(make.currentIndex());
    s.data.marka = "before";
    s.dlg->Finish();
    EXPECT_EQ(s.host.Messages(), std::vector<std::string>{"Укажите все параметры цифровой камеры."});
    EXPECT_EQ(s.data.marka, "before");
    EXPECT_EQ(s.recompute.refits, 0);

    // A camera the database does not hold: the texts are stored, nothing is recomputed.
    LoadScene t;
    t.Open();
    QComboBox& number = *t.dlg->NumberBox();
    number.addItem("99");
    number.setCurrentIndex(number.findText("99"));
    emit number.activated(number.currentIndex());
    const double diag = t.solver.diag;
    t.dlg->Finish();
    EXPECT_TRUE(t.host.Messages().empty());
    EXPECT_EQ(t.data.nomer, "99");
    EXPECT_DOUBLE_EQ(t.solver.diag, diag);
    EXPECT_EQ(t.recompute.refits, 0);
}

TEST(BmpPathDlg, LoadingFillsTheViewsAndListsOnlyWhatLoaded) {
    LoadScene s;
    s.Open();
    const auto a = s.Jpeg("a.jpg"), b = s.Jpeg("b.JPG"), c = s.Jpeg("c.jpeg");
    s.Choose({a, b, c});
    const auto choosers = s.host.CallsOf(FakeHost::CallKind::ChooseOpenFiles);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].caption, "Выберите снимок");
    EXPECT_EQ(s.Rows(), (std::vector<std::vector<std::string>>{
                            {"1", a.string(), "", ""}, {"2", b.string(), "", ""}, {"3", c.string(), "", ""}}));
    EXPECT_EQ(s.photos.Count(), 3u);
    // The first photograph goes to the left view and the last to the right one; each side is
    // fitted once per load, not once per photograph.
    EXPECT_EQ(s.photos.LeftManag(), s.photos.At(0));
    EXPECT_EQ(s.photos.RightManag(), s.photos.At(2));
    EXPECT_EQ(s.fitted, (std::vector<ViewSide>{ViewSide::Left, ViewSide::Right}));
    EXPECT_EQ(s.progress, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(s.data.lastPhotoPath, c.string());
    EXPECT_EQ(s.recompute.refits + s.recompute.plain, 0);

    // A duplicate and a broken file: one message each, no row; the good one after them loads.
    const auto broken = s.dir / "broken.jpg";
    // The bytes begin with a JPEG start marker, so a check of the signature alone would let the
    // file through; it has to fail in decoding.
    WriteFileBytes(broken, "\xFF\xD8\xFF\xE0 not really");
    const auto d = s.Jpeg("d.JFIF");
    s.Choose({a, broken, d});
    EXPECT_EQ(s.host.Messages(), (std::vector<std::string>{"Данный файл уже загружен\n" + a.string(),
                                                           "Не удается загрузить снимок\n" + broken.string() +
                                                               "\n" + kUnreadablePictureReason}));
    // A row is read by index next, so a wrong count must stop the test. The new photograph gets
    // number 4, as refused files use up no number.
    ASSERT_EQ(s.Rows().size(), 4u);
    EXPECT_EQ(s.Rows()[3], (std::vector<std::string>{"4", d.string(), "", ""}));
    EXPECT_EQ(s.photos.Count(), 4u);

    // Cancelling the chooser changes nothing.
    s.Choose({});
    EXPECT_EQ(s.Rows().size(), 4u);
}

TEST(BmpPathDlg, ClicksSelectRemovalRenumbers) {
    LoadScene s;
    s.Open();
    const auto a = s.Jpeg("a.jpg"), b = s.Jpeg("b.jpg"), c = s.Jpeg("c.jpg");
    s.Choose({a, b, c});
    QPushButton& remove = *s.dlg->RemoveButton();
    EXPECT_FALSE(remove.isEnabled());

    s.ClickList(s.RowPoint(1));
    EXPECT_TRUE(remove.isEnabled());
    EXPECT_EQ(s.photos.RightManag(), s.photos.At(1));  // past the left one: the right view shows it
    s.ClickList(s.RowPoint(0));
    EXPECT_TRUE(remove.isEnabled());
    // Below the last row: no row selected, the button off.
    const int below = s.dlg->PhotoList()->viewport()->height() - 3;
    // Three pixels above the viewport's bottom edge is empty space only if the list is tall
    // enough; otherwise the click would hit a row.
    ASSERT_GT(below, s.RowPoint(2).y() + 10);
    s.ClickList(QPoint(20, below));
    EXPECT_TRUE(s.dlg->PhotoList()->selectedItems().isEmpty());
    EXPECT_FALSE(remove.isEnabled());

    s.ClickList(s.RowPoint(1));
    ASSERT_TRUE(remove.isEnabled());
    remove.click();
    EXPECT_EQ(s.Rows(), (std::vector<std::vector<std::string>>{{"1", a.string(), "", ""}, {"2", c.string(), "", ""}}));
    EXPECT_EQ(s.dlg->PhotoList()->columnCount(), 4);
    EXPECT_EQ(s.photos.PhotoPaths(), (std::vector<std::string>{a.string(), c.string()}));
    EXPECT_EQ(s.recompute.refits, 1);
    EXPECT_EQ(s.redrawAll, 1);
    EXPECT_FALSE(remove.isEnabled());
}

// The shares are 6, 66, 14 and 14 percent: a width of 500 gives 30, 330 and 70, and 14 percent of
// 517 is 72.38, which becomes 72.
TEST(BmpPathDlg, ColumnsShareTheListWidth) {
    EXPECT_EQ(BmpPathDlg::ColumnWidth(0, 500), 30);
    EXPECT_EQ(BmpPathDlg::ColumnWidth(1, 500), 330);
    EXPECT_EQ(BmpPathDlg::ColumnWidth(2, 500), 70);
    EXPECT_EQ(BmpPathDlg::ColumnWidth(3, 517), 72);  // truncated
    LoadScene s;
    s.Open();
    QTreeWidget& list = *s.dlg->PhotoList();
    const int width = list.viewport()->width();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(list.columnWidth(c), BmpPathDlg::ColumnWidth(c, width)) << c;
    EXPECT_TRUE(list.header()->sectionsMovable());
}

TEST(BmpPathDlg, FilterPassesEveryJpegExtensionInAnyCase) {
    const QStringList filters = QtNameFilters(BmpPathDlg::kPhotoFilter);
    ASSERT_EQ(filters.size(), 1);
    // The patterns are what the last parentheses hold, split at blanks, as the file dialog reads them.
    const QRegularExpression split("^(.*)\\(([^()]*)\\)$");
    const QRegularExpressionMatch m = split.match(filters.front());
    ASSERT_TRUE(m.hasMatch()) << filters.front().toStdString();
    EXPECT_EQ(m.captured(1).trimmed().toStdString(), "JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)");
    const QStringList patterns = m.captured(2).split(' ', Qt::SkipEmptyParts);
    // A name passes if one pattern fits it whole, since wildcardToRegularExpression anchors its
    // result. No case-insensitive option is set, so the patterns themselves must cover B.JPG and
    // c.Jpg alike.
    auto passes = [&](const QString& name) {
        for (const QString& p : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch())
                return true;
        return false;
    };
    for (const char* name : {"a.jpg", "B.JPG", "c.Jpg", "d.jpeg", "e.JPEG", "f.jpe", "g.JPE", "h.jfif", "i.JfIf"})
        EXPECT_TRUE(passes(name)) << name;
    for (const char* name : {"a.png", "b.jpgx", "c.tif", "jpg"}) EXPECT_FALSE(passes(name)) << name;
}
