/*
 * Keeps one global pointer that must be nulled when the wizard closes.
 */
#include "crater/CraterWizard.h"

namespace {
CraterWizard* gWizard = nullptr;
}

CraterWizard* OpenCraterWizard() { return gWizard; }
void SetOpenCraterWizard(CraterWizard* wizard) { gWizard = wizard; }
