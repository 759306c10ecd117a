// ShapeXml: what a shape writes, as the text of a fresh document and as that text loaded
// back the way a file is read.
#pragma once

#include <string>
#include <vector>

#include "model/xml/XmlDoc.h"

class Shape;

// The text `shape` writes into a fresh document whose root element is `root`.
std::string Written(Shape& shape, const char* root = "name");

// The text written under `root`, the document loaded from it and its "Object" elements.
struct StoredObjects {
    XmlDoc doc;
    std::string text;
    std::vector<XmlDoc::LineRange> objects;
};
void StoreShape(Shape& shape, const char* root, StoredObjects& out);
