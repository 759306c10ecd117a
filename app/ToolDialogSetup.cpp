#include "app/ToolDialogSetup.h"

#include "app/MainFrame.h"
#include "photogrammetry/ui/MapNodeDlg.h"

// Each dialog's own file offers a Register...Dlg(CMainFrame&) function; they are called
// here in the order of the ToolDlg list.
void RegisterProgramToolDialogs(CMainFrame& frame) {
    // Node list.
    RegisterMapNodeDlg(frame);

    // Mono node.

    // Measuring object.

    // Photograph loading.

    // Camera calibration.

    // Focus refinement.

    // Axis rotation.

    // Node discrepancies.

    (void)frame;
}
