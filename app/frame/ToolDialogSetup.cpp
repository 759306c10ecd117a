#include "app/frame/ToolDialogSetup.h"

#include "app/dialogs/BmpPathDlg.h"
#include "app/dialogs/TextDlg.h"
#include "app/frame/MainFrame.h"
#include "app/print/MyPrintDlg.h"
#include "app/props/PropDlg.h"
#include "crater/ui/VoronkaDlg.h"
#include "drawing/ui/ParallDlg.h"
#include "drawing/ui/SplineDlg.h"
#include "drawing/ui/TextInsDlg.h"
#include "photogrammetry/ui/CalibDlg.h"
#include "photogrammetry/ui/DeltaNodesDlg.h"
#include "photogrammetry/ui/MapNodeDlg.h"
#include "photogrammetry/ui/MapNodeMonoDlg.h"
#include "photogrammetry/ui/MultiSetDlg.h"
#include "photogrammetry/ui/NewFocusDlg.h"
#include "photogrammetry/ui/OrientDlg.h"
#include "photogrammetry/ui/RotAxisDlg.h"
#include "project/ui/CarSetDlg.h"
#include "project/ui/FragSetDlg.h"
#include "project/ui/FragSheetDlg.h"

// Each dialog's own file offers a Register...Dlg(CMainFrame&) function; they are called
// here in the order of the ToolDlg list.
void RegisterProgramToolDialogs(CMainFrame& frame) {
    // Node list.
    RegisterMapNodeDlg(frame);

    // Mono node.
    RegisterMapNodeMonoDlg(frame);

    // Measuring object.
    RegisterOrientDlg(frame);
    // The open measuring-object dialog follows the photographs the views show.
    frame.onShownPhotoChanged = [] {
        if (OrientDlg* dialog = OrientDlg::Instance()) dialog->OnPhotoChanged();
    };

    // Photograph loading.
    RegisterBmpPathDlg(frame);

    // Camera calibration.
    RegisterCalibDlg(frame);

    // Focus refinement.
    RegisterNewFocusDlg(frame);

    // Crater wizard.
    RegisterVoronkaDlg(frame);

    // Matching points.
    RegisterMultiSetDlg(frame);

    // Axis rotation.
    RegisterRotAxisDlg(frame);

    // Notes.
    RegisterTextDlg(frame, frame.DataFolder());

    // Printing.
    RegisterMyPrintDlg(frame);

    // Node discrepancies.
    RegisterDeltaNodesDlg(frame);

    // The text labels ask for their text in the modal text dialog.
    RegisterTextInsDlg();
    // Fragment library.
    RegisterFragSetDlg(frame, frame.DataFolder());

    // Vehicle templates.
    RegisterCarSetDlg(frame, frame.DataFolder());

    // Fragment creation.
    RegisterFragSheetDlg(frame);
    // Property sheet.
    RegisterPropDlg(frame);
    // Curves.
    RegisterSplineDlg(frame);
    // Line constructions.
    RegisterParallDlg(frame);

    (void)frame;
}
