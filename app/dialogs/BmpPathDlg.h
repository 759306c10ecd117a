// BmpPathDlg: the photograph loading tool window: the project's digital camera chosen from
// the camera database, and the photographs loaded, listed, turned and removed. Owned by
// the main frame (one).
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "model/frame/SceneViews.h"
#include "platform/ui/ToolWindow.h"

class CMainFrame;
class CameraBase;
class CommonData;
class ManagList;
class OrientSolver;
class QComboBox;
class QPushButton;
class QTreeWidget;

// What the dialog asks of the frame and the views.
struct BmpPathDlgActions {
    std::function<void(ViewSide side)> fitView;           // a photograph view fits its picture
    std::function<void()> redrawAllViews;
    std::function<std::unique_ptr<QWidget>()> showLoadProgress;  // holds a QProgressBar, or null
};

class BmpPathDlg final : public ToolWindow {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Загрузка снимков";
    static constexpr const char* kChooserTitle = "Выберите снимок";
    static constexpr const char* kLoadStoppedMessage = "Загрузка снимков прервана. ";
    // A turn that could not be made, followed by the reason.
    static constexpr const char* kNotTurnedMessage = "Снимок не повернут. ";
    // Every JPEG extension in any letter case; the description is what the chooser shows.
    static constexpr const char* kPhotoFilter =
        "JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.[Jj][Pp][Gg];*.[Jj][Pp][Ee][Gg];*.[Jj][Pp][Ee];*.[Jj][Ff][Ii][Ff]||";
    static constexpr const char* kMissingCameraMessage = "Укажите все параметры цифровой камеры.";

    // `cameras` and `solver` may be null: the camera lists then stay empty, and the
    // camera values go nowhere.
    BmpPathDlg(QWidget* frame, ManagList& photos, CommonData& data, const CameraBase* cameras, OrientSolver* solver,
               BmpPathDlgActions actions);
    ~BmpPathDlg() override;

    // The frame's closing step: a changed camera is applied (one look-up, one refit), then
    // the controls are read a last time.
    void Finish();
    // Esc and the close box: the controls are read, then the frame closes the tools.
    void CloseToolWindow() override;

    // The buttons' work, also reached by the tests.
    void LoadPhotos();
    void RemoveSelectedPhoto();
    void RotateView(ViewSide side, bool toRight);
    bool CameraChanged() const { return cameraChanged_; }

    // The controls (for the tests).
    QComboBox* MakeBox() const { return makeBox_; }
    QComboBox* ModelBox() const { return modelBox_; }
    QComboBox* NumberBox() const { return numberBox_; }
    QTreeWidget* PhotoList() const { return photoList_; }
    QPushButton* RemoveButton() const { return removeButton_; }

    // The control number of a "90" button, also its object name.
    static constexpr int TurnButtonId(ViewSide side, bool toRight) {
        return (side == ViewSide::Left ? 10412 : 10414) + (toRight ? 1 : 0);
    }

    // Column widths as shares of the list's client width, truncated to whole pixels.
    static int ColumnWidth(int column, int clientWidth);

protected:
    void ApplyControls() override { ReadControls(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The chooser, then each chosen file in turn, its row and its view.
    void LoadChosenPhotos();
    void BuildControls();
    void OnInitDialog();
    void FillCameraCombos();
    void FillPhotoList();
    void OnMakeChanged();
    void OnModelChanged();
    void OnNumberChanged();
    void ApplyCamera();
    void OnListClicked();
    void SizeColumns();
    // Data exchange of the three camera texts: read takes the lists' texts; write selects
    // in each list the first item beginning with the text, any letter case.
    void ReadControls();
    void WriteControls();

    ManagList& photos_;
    CommonData& data_;
    const CameraBase* cameras_;
    OrientSolver* solver_;
    BmpPathDlgActions actions_;

    std::string make_, model_, number_;
    bool cameraChanged_ = false;
    bool finished_ = false;

    QComboBox* makeBox_ = nullptr;
    QComboBox* modelBox_ = nullptr;
    QComboBox* numberBox_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QTreeWidget* photoList_ = nullptr;
};

// Makes the dialog known to the frame: made over the frame's photo set, settings, camera
// database and orientation controller; closed through Finish.
void RegisterBmpPathDlg(CMainFrame& frame);
