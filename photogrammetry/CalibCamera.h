// CalibCamera: the camera database values of one number of the project's camera, as the
// calibration dialog lists and applies them. Plain functions over CameraBase and OrientSolver.
#pragma once

#include <string>
#include <vector>

class CameraBase;
class OrientSolver;

// The numbers of a make and model in the order the number list shows them: sorted
// without regard to case, equal texts in the database's order.
std::vector<std::string> CalibCameraNumbers(const CameraBase& base, const std::string& make,
                                            const std::string& model);

// Looks the camera up; when found, the controller's seven values become the database
// values and its default focal length the database focal length. False: nothing changed.
bool ApplyDatabaseCamera(const CameraBase& base, const std::string& make, const std::string& model,
                         const std::string& number, OrientSolver& solver);
