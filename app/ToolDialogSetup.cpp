#include "app/ToolDialogSetup.h"

#include "app/BmpPathDlg.h"
#include "app/MainFrame.h"
#include "photogrammetry/ui/OrientDlg.h"

// Each dialog's own file offers a Register...Dlg(CMainFrame&) function; they are called
// here in the order of the ToolDlg list.
void RegisterProgramToolDialogs(CMainFrame& frame) {
    // Node list.

    // Mono node.

    // Measuring object.
    RegisterOrientDlg(frame);

    // Photograph loading.
    RegisterBmpPathDlg(frame);

    // Camera calibration.

    // Focus refinement.

    // Axis rotation.

    // Node discrepancies.

    (void)frame;
}
