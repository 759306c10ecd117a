// What the property pages act on besides the settings: the plan the plan view shows and
// the photographs the two photograph views show (null when there is none).
#pragma once

class Manag;
class ManagPlan;

ManagPlan* PageShownPlan();
Manag* PageShownPhoto(bool left);
