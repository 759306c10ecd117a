// CraterWizard: what the crater shape asks of the open crater wizard (its prompts, loading
// a crater, a crater that goes away or is copied). The wizard window implements it and registers itself
// while it is open; not owned here.
#pragma once

#include <array>
#include <string>

#include "geometry/Point3.h"

class Voronka;

class CraterWizard {
public:
    virtual ~CraterWizard() = default;
    virtual void SetPrompt(const std::string& text) = 0;
    // Empty prompt, the first page's buttons enabled again.
    virtual void ResetPrompt() = 0;
    // Takes the crater (not owned) with the 3-D points of its five nodes.
    virtual void LoadCrater(const std::array<Point3, 5>& nodePoints, Voronka& crater) = 0;
    // The crater is being deleted: the wizard drops every pointer to it.
    virtual void CraterDeleted(const Voronka* crater) = 0;
    // A copy of a crater was made (undo keeps copies and puts them back): a wizard that
    // lost its crater may take the copy up once it stands in the plan.
    virtual void CraterCopied(const Voronka& copy) { (void)copy; }
};

// The open wizard, or null.
CraterWizard* OpenCraterWizard();
void SetOpenCraterWizard(CraterWizard* wizard);
