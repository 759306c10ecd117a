#include "crater/tools/CraterTool.h"

#include <vector>

#include "crater/CraterWizard.h"
#include "model/frame/FrameState.h"
#include "model/manag/Manag.h"
#include "model/shape/NodePoint.h"
#include "model/shape/ViewPort.h"
#include "model/tools/create/ConstructionToolTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/host/HostServices.h"

namespace {

// One crater per start: the wizard takes the kept one.
const ConstructionToolRegistration kCraterTool{ShapeKinds::Voronka, ConstructionToolOf<CraterTool, Voronka>(),
                                               ToolRestart::None};

QPointF Drawn(PointD p) { return QPointF(p.x, -p.y); }

}  // namespace

void CraterTool::RefreshPreview(ViewPort* vp) {
    crater_.previewMarks.clear();
    if (!vp) return;
    // The ring shows whatever node the search found, a station too, though the click
    // refuses a station.
    crater_.SnapToCraterNode(nullptr, vp);
    crater_.previewMarks = crater_.snapMarks;
}

void CraterTool::DrawPreview(Graphics* g, ViewPort* vp) {
    if (!g || !vp) return;
    g->SetTransform(vp->GetMatrix());
    std::vector<QPointF> held;
    for (const DimPoint& p : crater_.points) held.push_back(Drawn(PointD(p.x, p.y)));
    const QPointF m = Drawn(vp->mouseWorld);
    switch (crater_.CurrentStep()) {
        case Step::Rim1: break;
        case Step::Rim2: g->DrawLine(crater_.ThinPen(), held.at(0), m); break;
        case Step::Rim3:
        case Step::Rim4:
            held.push_back(m);
            crater_.DrawRimCurve(g, held, false);
            break;
        case Step::Bottom:
        case Step::Done:
            held.resize(4);
            crater_.DrawRimCurve(g, held, true);
            for (const QPointF& p : held) g->DrawLine(crater_.ThinPen(), p, m);
            break;
    }
    DrawSnapMarks(g, vp, crater_.previewMarks);
}

void CraterTool::OnClick(ViewPort* vp) {
    if (!vp) return;
    // The snap is taken at the click point itself, not left over from the last preview.
    Graphics probe;
    probe.SetTransform(vp->GetMatrix());
    if (!crater_.SnapToCraterNode(&probe, vp)) {
        Host().MessageBox("Укажите точку.");
        return;
    }
    const Step step = crater_.CurrentStep();
    if (step == Step::Done) return;
    // Five corners on fewer nodes describe no crater: a node already taken is refused.
    if (crater_.DependsOnNode(crater_.nodeUnderCursor)) {
        Host().MessageBox(kCraterNodeTakenMessage);
        return;
    }
    DimPoint p = crater_.snapPoint;
    p.z = crater_.nodeUnderCursor->AsNodePoint()->Point3d()[2];
    CraterWizard* wizard = OpenCraterWizard();
    if (step == Step::Rim1) crater_.redoPoints.clear();
    crater_.TakeNode(static_cast<int>(step), crater_.nodeUnderCursor, p);
    switch (step) {
        case Step::Rim1:
            if (wizard) wizard->SetPrompt("Укажите соседнюю верхнюю точку воронки");
            crater_.GoTo(Step::Rim2);
            return;
        case Step::Rim2: crater_.GoTo(Step::Rim3); return;
        case Step::Rim3: crater_.GoTo(Step::Rim4); return;
        case Step::Rim4:
            if (wizard) wizard->SetPrompt("Укажите нижнюю точку воронки");
            crater_.GoTo(Step::Bottom);
            return;
        case Step::Bottom:
            crater_.GoTo(Step::Done);
            crater_.complete = true;
            if (wizard) wizard->ResetPrompt();
            return;
        case Step::Done: return;
    }
}

ConstructionEnd CraterTool::Ending() const {
    ConstructionEnd ending;
    // Kept in the drawing, the crater goes into the wizard.
    ending.afterKept = [&crater = crater_] { crater.OnComplete(); };
    return ending;
}
