// The pictures of the help pages: the program's own windows over the synthetic scene,
// shown offscreen and written as small palette PNGs into the folder named by the
// environment variable ZKV_HELP_SHOTS (scripts/make-help-shots.sh sets it to the data
// folder's help/img). With ZKV_HELP_SHOTS_COMPARE naming the committed pictures, each
// picture made must equal its committed one, pixel for pixel, and no committed picture
// may be left that the program no longer makes: the test suite runs it so, and a changed
// window fails it until the pictures are made again. The pictures do not depend on the
// machine beyond its packages: the windows are drawn in the Fusion style with DejaVu Sans,
// and the test main clears the shell's style, scale and DPI settings and gives fontconfig
// only the fonts the install script installs (tests/fontconfig/fonts.conf).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ProgramRig.h"
#include "SceneShots.h"
#include "app/frame/CommandTable.h"
#include "app/startup/ZkvApp.h"
#include "app/views/PlanView.h"
#include "common/FakeHost.h"
#include "common/TempFolder.h"
#include "crater/ui/Vor2Page1.h"
#include "crater/ui/Vor2Page2.h"
#include "crater/ui/Vor2Page3.h"
#include "crater/ui/VoronkaDlg.h"
#include "crater/ui/VoronkaPage1.h"

namespace {

std::filesystem::path FolderOf(const char* variable) {
    const char* folder = std::getenv(variable);
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

std::filesystem::path ShotFolder() { return FolderOf("ZKV_HELP_SHOTS"); }
std::filesystem::path CommittedFolder() { return FolderOf("ZKV_HELP_SHOTS_COMPARE"); }

std::set<std::string>& MadeNames() {
    static std::set<std::string> names;
    return names;
}

// The font of the windows in the pictures (fonts-dejavu-core), named, not the platform's.
constexpr const char* kFont = "DejaVu Sans";

// The picture made must be the committed one (compared as colours, whatever the palette).
void CompareWithCommitted(const QImage& made, const std::string& name) {
    const std::filesystem::path file = CommittedFolder() / name;
    const QImage committed(QString::fromStdString(file.string()));
    const std::string remake =
        "\nIf you changed this window: run scripts/make-help-shots.sh, look at the pictures, commit them."
        "\nIf you changed no window (a clean checkout fails the same way on this machine), this machine"
        " draws differently from the one that made the pictures: compare its packages with"
        " scripts/install-deps.sh (the fonts: `FONTCONFIG_FILE=tests/fontconfig/fonts.conf fc-list`"
        " must list only DejaVu and Liberation files; the Qt and FreeType versions) and do not"
        " commit pictures made on it. The picture made is " +
        (ShotFolder() / name).string();
    ASSERT_FALSE(committed.isNull()) << file << " is missing" << remake;
    EXPECT_EQ(committed.size(), made.size()) << name << remake;
    EXPECT_TRUE(committed.convertToFormat(QImage::Format_ARGB32) == made.convertToFormat(QImage::Format_ARGB32))
        << name << " differs from the committed picture" << remake;
}

// The widget as it is drawn, no wider than maxWidth, in at most 256 colours.
void Shoot(QWidget& widget, const char* name, int maxWidth = 720) {
    ProgramRig::Settle();
    QImage image = widget.grab().toImage();
    ASSERT_FALSE(image.isNull()) << name;
    if (image.width() > maxWidth) image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const std::string fileName = std::string(name) + ".png";
    MadeNames().insert(fileName);
    const std::filesystem::path file = ShotFolder() / fileName;
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG", 9)) << file;
    if (!CommittedFolder().empty()) CompareWithCommitted(image, fileName);
}

// The photographs lie in a folder of plain name under the current folder, and the
// loading window shows them as "Снимки/left.jpg": no temporary path in the pictures.
class PhotoFolder {
public:
    explicit PhotoFolder(const std::filesystem::path& root) : previous_(QDir::currentPath()) {
        std::filesystem::create_directories(root / kName);
        QDir::setCurrent(QString::fromStdString(root.string()));
    }
    ~PhotoFolder() { QDir::setCurrent(previous_); }
    PhotoFolder(const PhotoFolder&) = delete;
    PhotoFolder& operator=(const PhotoFolder&) = delete;

    static constexpr const char* kName = "Снимки";

private:
    QString previous_;
};

QWidget& Opened(CMainFrame& frame, ToolDlg dlg) {
    frame.CloseAllTools(false);
    ProgramRig::Settle();
    frame.CreateToolDialog(dlg);
    QWidget* dialog = frame.ToolDialog(dlg);
    if (!dialog) throw std::logic_error("tool dialog not made");
    dialog->show();
    ProgramRig::Settle();
    return *dialog;
}

void ShowTab(QWidget& dialog, int index) {
    if (auto* bar = dialog.findChild<QTabBar*>()) bar->setCurrentIndex(index);
    ProgramRig::Settle();
}

}  // namespace

TEST(HelpShots, EveryWindowOfTheHelpPages) {
    ASSERT_FALSE(ShotFolder().empty()) << "ZKV_HELP_SHOTS names no folder";
    std::filesystem::create_directories(ShotFolder());
    // The same look on every machine: the style and the font by name, not the platform's.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QString::fromLatin1(kFont), 9));
    ASSERT_EQ(QFontInfo(QApplication::font()).family(), QString::fromLatin1(kFont))
        << "the pictures are drawn with " << kFont << ": run scripts/install-deps.sh";
    // The windows speak as in the program: the toolkit's parts in Russian too.
    CKalderApp program;
    program.InstallSystemTexts();
    TempFolder folder("zkv-shots");
    HomeFolder home(folder.Path());
    const PhotoFolder photos(folder.Path());
    SceneShots scene = MakeSceneShots(folder.Path() / PhotoFolder::kName);
    scene.leftFile = std::filesystem::path(PhotoFolder::kName) / scene.leftFile.filename();
    scene.rightFile = std::filesystem::path(PhotoFolder::kName) / scene.rightFile.filename();
    FakeHost host;
    ProgramRig rig;
    CMainFrame& frame = *rig.frame;

    // The loading dialog before and after the photographs.
    ASSERT_NO_FATAL_FAILURE(LoadScenePhotos(rig, scene, host));
    Shoot(Opened(frame, ToolDlg::BmpPathDlg), "load");
    frame.CloseAllTools(false);
    ASSERT_NO_FATAL_FAILURE(MarkSceneTriangle(rig, scene, host));
    Shoot(Opened(frame, ToolDlg::OrientDlg), "orient");
    frame.CloseAllTools(false);
    ASSERT_NO_FATAL_FAILURE(MarkSceneNodes(rig, scene, scene.points));
    Shoot(Opened(frame, ToolDlg::MapNodeDlg), "nodes");
    frame.CloseAllTools(false);
    frame.OnViewAll();
    Shoot(frame, "main", 900);

    // A dimension line between two nodes of the left photograph.
    frame.RunCommand(CmdDimensions);
    PhotoView& left = Activate(frame, rig.View(ViewKind::Bmp1View));
    const PointD a = PixelIn(scene, left, scene.points[0]);
    const PointD b = PixelIn(scene, left, scene.points[2]);
    ClickAt(left, a);
    ClickAt(left, b);
    ClickAt(left, PointD((a.x + b.x) / 2 + 60, (a.y + b.y) / 2 + 60));
    Shoot(left, "dimens", 600);
    frame.CloseAllTools(false);

    Shoot(Opened(frame, ToolDlg::CalibDlg), "calib", 900);
    Shoot(Opened(frame, ToolDlg::NewFocusDlg), "focus");
    QWidget& props = Opened(frame, ToolDlg::PropDlg);
    const char* propNames[] = {"props1", "props2", "props3", "props4", "props5"};
    for (int i = 0; i < 5; ++i) {
        ShowTab(props, i);
        Shoot(props, propNames[i]);
    }
    Shoot(Opened(frame, ToolDlg::TextDlg), "notes", 600);
    Shoot(Opened(frame, ToolDlg::ParallDlg), "lines");

    QWidget& library = Opened(frame, ToolDlg::FragSetDlg);
    if (auto* tree = library.findChild<QTreeWidget*>(); tree && tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = tree->topLevelItem(0);
        while (item->childCount() > 0) {
            tree->expandItem(item);
            item = item->child(0);
        }
        tree->setCurrentItem(item);
    }
    Shoot(library, "fragment");
    Shoot(Opened(frame, ToolDlg::FragSheetDlg), "fragcreate");

    // The crater wizard over a crater marked on five nodes of the plan, two soil layers.
    frame.CloseAllTools(false);
    frame.RunCommand(CmdCrater);
    ProgramRig::Settle();
    VoronkaDlg* wizard = VoronkaDlg::Instance();
    ASSERT_TRUE(wizard);
    wizard->Page1().CreateButton()->click();
    PlanView& plan = *frame.Plans();
    for (int n = 1; n <= 5; ++n) {
        MapNode* node = PlanStereoNode(frame, n);
        ASSERT_TRUE(node) << n;
        plan.repaint();
        ClickPlan(plan, node->drawPoint);
    }
    ASSERT_TRUE(wizard->Crater()) << Joined(host.Messages());
    Shoot(*wizard, "crater1");
    // The plan close up, the crater's five nodes in the middle.
    auto centreOfCrater = [&] {
        QPointF sum;
        for (int n = 1; n <= 5; ++n) {
            const PointD p = PlanStereoNode(frame, n)->drawPoint;
            sum += plan.Port().GetMatrix().Map(QPointF(p.x, -p.y));
        }
        return sum / 5.0;
    };
    for (int i = 0; i < 5; ++i) {
        const QPointF c = centreOfCrater();
        plan.Port().ZoomAt(120, PointD(c.x(), c.y()));
    }
    const QPointF c = centreOfCrater();
    plan.Port().Translate(plan.width() / 2.0 - c.x(), plan.height() / 2.0 - c.y());
    plan.update();
    Shoot(plan, "crater-plan", 600);
    wizard->OnNext();
    wizard->Page2().UpButton()->click();
    wizard->Page2().LayerPage(1)->HeightEdit()->setText(QString::number(wizard->Page1().H / 3, 'f', 2));
    Shoot(*wizard, "crater2");
    wizard->OnNext();
    ASSERT_EQ(wizard->Step(), 3);
    wizard->Page3().SetChargeDepth(wizard->Page1().H / 2);
    Shoot(*wizard, "crater3");
    frame.CloseAllTools(false);

    // Every committed picture is one the program still makes.
    if (CommittedFolder().empty()) return;
    for (const auto& entry : std::filesystem::directory_iterator(CommittedFolder())) {
        if (entry.path().extension() != ".png") continue;
        EXPECT_TRUE(MadeNames().count(entry.path().filename().string()))
            << entry.path() << " is no longer made; remove it or the page that shows it";
    }
}
