#pragma once
// A printout laid out as its report window lays it out (page set-up, body,
// frame), with fixed text metrics, a fixed user and a fixed product line, so
// that golden files do not depend on fonts or settings.

#include "platform/print/Document.h"
#include "printouts/cornice/ParametriReport.h"

#include <QStringList>
#include <functional>

inline print::Document documentoStampa(const QString &finestra,
                                       const std::function<void(print::Document &)> &corpo)
{
    print::Document doc(print::fixedMeasurer());
    const ParametriReport p = ParametriStampa(finestra);
    ImpostaPaginaReport(doc, p);
    corpo(doc);
    ChiudiDocumentoReport(doc, p, {QStringLiteral("Maria Rossi"), QStringLiteral("Studio Rossi")},
                          QStringLiteral("Vestro Zuzovirez v1.0.0"));
    return doc;
}

// The body's paragraph texts in flow order (tables left out).
inline QStringList paragrafi(const print::Document &doc)
{
    QStringList out;
    for (const print::FlowItem &f : doc.flow())
        if (f.kind == print::FlowItem::Paragraph)
            out << f.text;
    return out;
}

// The body rows of table `n` of the document, cells joined by "|".
inline QStringList righeTabella(const print::Document &doc, int n)
{
    QStringList out;
    for (const QStringList &r : doc.tables().at(n).rows)
        out << r.join(QLatin1Char('|'));
    return out;
}
