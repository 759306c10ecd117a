#include "model/settings/CommonData.h"

#include <algorithm>

#include "platform/text/Numbers.h"

void CommonData::SetDefaults() {
    // The member initialisers are the defaults. Strings, lists and the file path have
    // none to return to, and the vehicle sizes are only read while their flag is set,
    // so those move over into the fresh object.
    CommonData fresh;
    fresh.marka = std::move(marka);
    fresh.model = std::move(model);
    fresh.nomer = std::move(nomer);
    fresh.path1 = std::move(path1);
    fresh.path2 = std::move(path2);
    fresh.notes = std::move(notes);
    fresh.nodeListTexts = std::move(nodeListTexts);
    fresh.chosenCandidates = std::move(chosenCandidates);
    fresh.verticalPairs = std::move(verticalPairs);
    fresh.multiObjectRecords = std::move(multiObjectRecords);
    fresh.filePath = std::move(filePath);
    fresh.loadedFiles = std::move(loadedFiles);
    std::copy(std::begin(carSizes), std::end(carSizes), std::begin(fresh.carSizes));
    *this = std::move(fresh);
}

void CommonData::Reset(MeasuringSides& fittedSides, const MeasuringSides& enteredSides) {
    fittedSides = enteredSides;
    marka.clear();
    model.clear();
    nomer.clear();
    path1.clear();
    path2.clear();
    nodeListTexts.clear();
    filePath.clear();
    chosenCandidates.clear();
    multiObjectRecords.clear();
    // The vertical-case pairs name photographs of the project that ends here.
    verticalPairs.clear();
    b2dPlan = true;
    iMultiOrient = 1;
    SetDefaults();
    loadedFiles.clear();
    openedPartly = false;
    // A new project starts with the default notes, not with those of the previous one.
    notes.clear();
}

bool CommonData::IsLoaded(const std::string& path) const {
    return std::find(loadedFiles.begin(), loadedFiles.end(), path) != loadedFiles.end();
}

void CommonData::DefaultNodeSize(const MeasuringSides& enteredSides) {
    if (defaultNodeSizeDone) return;
    // Written with three decimals and read back, as the stored form keeps it.
    nodeSizeP = RoundDecimals(enteredSides.AB * 0.03 / 1.7, 3);
    defaultNodeSizeDone = true;
}
