#include "app/ToolDialogSetup.h"

#include "app/MainFrame.h"
#include "photogrammetry/ui/CalibDlg.h"
#include "photogrammetry/ui/NewFocusDlg.h"

// Each dialog's own file offers a Register...Dlg(CMainFrame&) function; they are called
// here in the order of the ToolDlg list.
void RegisterProgramToolDialogs(CMainFrame& frame) {
    // Node list.

    // Mono node.

    // Measuring object.

    // Photograph loading.

    // Camera calibration.
    RegisterCalibDlg(frame);

    // Focus refinement.
    RegisterNewFocusDlg(frame);

    // Axis rotation.

    // Node discrepancies.

    (void)frame;
}
