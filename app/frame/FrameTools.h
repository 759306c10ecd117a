// FrameTools: the managers' tools and the model facts the frame's tool commands test,
// over the frame's photo set and the plan view's shown plan. The frame owns it.
#pragma once

#include "app/frame/ShellSeams.h"

class CMainFrame;
class Manag;
class ManagPlan;

class FrameTools final : public ToolModel {
public:
    explicit FrameTools(CMainFrame& frame) : frame_(frame) {}

    void ResetToolAll() override;
    void EndPlanTool() override;
    void EndPhotoTools() override;
    void StartNewShapeAll(ToolCode code) override;
    void StartPlanShape(ToolCode code) override;
    void StartPhotoShape(Side side, ToolCode code) override;
    void StartDeleteToolAll() override;
    void SetPlanEditTool() override;
    void SetPhotoEditTools() override;
    void StartTextTool() override;

    void ForgetMovingText() override;
    bool IsMovingText() const override;
    bool PlanTextBeingWritten() const override;
    void StepTextSize(bool up) override;
    bool FragmentScalable() const override;
    void ScaleFragment(bool up) override;

    float MarkerRadius() const override;
    void SetMarkerRadius(float radius) override;
    float MarkerAspect() const override;
    void SetMarkerAspect(float aspect) override;
    int LineToolKind() const override;

    bool BothPhotosShown() const override;
    bool HasMeasuringObject(Side side) const override;
    int OrientNumber(Side side) const override;
    int MeasuringObjectCount() const override;
    bool GeneralPlanShown() const override;
    void SelectPlan(int number) override;
    int PairedNodeCount() const override;
    bool AnyOrientLine() const override;
    void RemoveAllStitchLines() override;

    void UndoPlan() override;
    void RedoPlan() override;
    void DeleteSelected() override;

private:
    Manag* Shown(Side side) const;
    ManagPlan* Plan() const;  // the plan on show, null without a plan view

    CMainFrame& frame_;
};
