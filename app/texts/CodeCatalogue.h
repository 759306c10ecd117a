// CodeCatalogue: a translator whose texts are a table in code, for the few Russian texts
// the toolkit's own catalogue does not give. An entry answers for its context and source;
// an entry without a disambiguation answers whatever disambiguation the caller gives.
#pragma once

#include <QTranslator>
#include <span>

struct CodeText {
    const char* context;
    const char* source;
    const char* russian;
    const char* disambiguation = nullptr;
};

class CodeCatalogue : public QTranslator {
public:
    explicit CodeCatalogue(std::span<const CodeText> texts) : texts_(texts) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return texts_.empty(); }

private:
    std::span<const CodeText> texts_;
};
