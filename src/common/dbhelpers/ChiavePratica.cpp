#include "common/dbhelpers/ChiavePratica.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

#include <utility>

namespace
{

// A key as the program makes keys: fifteen digits. A key of another make is
// the file's own, written by other hands, never one a disk changed.
bool diUnNumero(const QString &chiave)
{
    static const QRegularExpression e(QStringLiteral("^[0-9]{15}$"));
    return e.match(chiave.trimmed()).hasMatch();
}

// A key that a disk garbled out of `propria`, the key of the row's own
// number: as long, and apart from it in a character or two that turned into
// no digit (a bit of each turned). A key of another make, written by other
// hands, differs from the number's in more than that.
bool guastaDi(const QString &chiave, const QString &propria)
{
    const QString k = chiave.trimmed();
    if (k.size() != propria.size() || diUnNumero(k))
        return false;
    int diverse = 0;
    for (qsizetype i = 0; i < k.size(); ++i)
        if (k[i] != propria[i])
            ++diverse;
    return diverse > 0 && diverse <= 2;
}

// How many characters of two keys of one length differ.
int caratteriDiversi(const QString &a, const QString &b)
{
    int diversi = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            ++diversi;
    return diversi + int(std::abs(a.size() - b.size()));
}

QString chiaveDi(const NumeroPratica &n)
{
    return RegolaChiavi::piega(ChiavePratica(n.numero, n.anno, n.progressivo));
}

} // namespace

bool ChiaveIlleggibile(const QString &chiave)
{
    const QString k = chiave.trimmed();
    return k.isEmpty() || std::any_of(k.cbegin(), k.cend(), [](QChar c) { return c.unicode() < 32; });
}

std::optional<NumeroPratica> NumeroDellaChiave(const QString &chiave)
{
    if (!diUnNumero(chiave))
        return std::nullopt;
    const QString k = chiave.trimmed();
    const NumeroPratica n{k.left(7).toInt(), qint16(k.mid(7, 4).toInt()), qint16(k.mid(11, 4).toInt())};
    if (n.numero <= 0 || n.anno <= 0 || n.progressivo <= 0)
        return std::nullopt;
    return n;
}

QString RegolaChiavi::piega(const QString &chiave)
{
    return chiave.trimmed().toCaseFolded();
}

RegolaChiavi::RegolaChiavi(const QList<RigaChiave> &righe, QHash<QString, qint64> movimenti)
    : m_movimenti(std::move(movimenti))
{
    for (const RigaChiave &r : righe) {
        const QString propria = chiaveDi(r.numero);
        ++m_perChiave[piega(r.chiave)];
        ++m_perNumero[propria];
        if (piega(r.chiave) == propria)
            ++m_proprie[propria];
    }
    for (const RigaChiave &r : righe)
        if (esitoDaSola(r) == EsitoChiave::SottoIlSuoNumero)
            ++m_ripresi[chiaveDi(r.numero)];
}

EsitoChiave RegolaChiavi::esito(const RigaChiave &r) const
{
    const EsitoChiave e = esitoDaSola(r);
    if (e != EsitoChiave::Incerta)
        return e;
    // Another row takes this number's key back: it holds the number, as a
    // row under its own key does, and this row is the case of its key where
    // nothing else claims that one, else a second of the other. (This row
    // is not among those: its own rule left it in doubt.)
    const QString chiave = piega(r.chiave);
    if (m_ripresi.value(chiaveDi(r.numero)) == 0 || !diUnNumero(r.chiave))
        return e;
    const bool chiaveLibera = m_proprie.value(chiave) == 0 && m_perChiave.value(chiave) == 1 &&
                              NumeroDellaChiave(r.chiave) && m_perNumero.value(chiave) == 0;
    return chiaveLibera ? EsitoChiave::SottoLaSuaChiave : EsitoChiave::NumeroDiUnAltra;
}

EsitoChiave RegolaChiavi::esitoDaSola(const RigaChiave &r) const
{
    const QString propria = chiaveDi(r.numero);
    const QString chiave = piega(r.chiave);
    if (chiave == propria)
        return EsitoChiave::Propria;
    // A key garbled out of its own number's stands for no number: the key is
    // what changed, and the row takes its number's key back with the
    // movements that carry it, unless another row holds that number under
    // its own key. Any other key of another make is the file's own.
    if (!diUnNumero(r.chiave)) {
        // A key of another make is the file's own where its movements carry
        // it, or where no row of the file has its number's key (a file
        // written by other hands); among the program's keys, one no
        // movement carries is one a disk damaged (cut short where it
        // zeroed it).
        const bool leggibile = !ChiaveIlleggibile(r.chiave) &&
                               (m_movimenti.value(chiave) > 0 || m_proprie.isEmpty() ||
                                guastaDi(r.chiave, ChiavePratica(r.numero.numero, r.numero.anno, r.numero.progressivo)));
        if (leggibile && !guastaDi(r.chiave, ChiavePratica(r.numero.numero, r.numero.anno, r.numero.progressivo)))
            return EsitoChiave::Propria;
        // A key that cannot be read, of a number that makes no key: both
        // were damaged, and the file does not say which case the row is.
        if (!leggibile && !NumeroDellaChiave(ChiavePratica(r.numero.numero, r.numero.anno, r.numero.progressivo)))
            return EsitoChiave::Incerta;
        return m_proprie.value(propria) > 0 ? EsitoChiave::NumeroDiUnAltra : EsitoChiave::SottoIlSuoNumero;
    }
    const qint64 delNumero = m_movimenti.value(propria);
    const qint64 dellaChiave = m_movimenti.value(chiave);
    const bool chiaveDiUnAltra = m_proprie.value(chiave) > 0;
    // No other row answers for the key, nor for the number it stands for.
    const std::optional<NumeroPratica> numeroDellaChiave = NumeroDellaChiave(r.chiave);
    const bool chiaveLibera = !chiaveDiUnAltra && m_perChiave.value(chiave) == 1 && numeroDellaChiave &&
                              m_perNumero.value(chiave) == 0;
    // A number that makes no key of the program's (a year a turned bit gave
    // five digits, 2020 read 10212): no case ever had it, so the number is
    // what changed, and the row cannot take a key of it. It is the case of
    // its key where nothing else claims that one; else the file does not
    // say which case it is.
    if (!NumeroDellaChiave(ChiavePratica(r.numero.numero, r.numero.anno, r.numero.progressivo)))
        return chiaveLibera ? EsitoChiave::SottoLaSuaChiave : EsitoChiave::Incerta;
    // Another row holds its number under that number's key: the row cannot
    // be that case, so it is the case of its key where nothing else claims
    // that one, else a second of the other.
    if (m_proprie.value(propria) > 0)
        return chiaveLibera ? EsitoChiave::SottoLaSuaChiave : EsitoChiave::NumeroDiUnAltra;
    // No movement carries either key (a copy that lost the case's movements,
    // or a case that has none): the movements do not say which changed. A
    // turned bit changes one character of a key's text; a key apart from
    // its number's in more than one is no key a disk made of it, while a
    // turned bit of a number or a year changes several of its digits (2020
    // into 1988): the number is what changed, where nothing else claims the
    // key or the number it stands for.
    if (dellaChiave == 0 && delNumero == 0 && chiaveLibera && caratteriDiversi(chiave, propria) > 1)
        return EsitoChiave::SottoLaSuaChiave;
    // When no movement carries the key it has, nothing of it is left
    // behind; when its number's key has movements and the key it has is
    // another case's own, those are its movements.
    if (dellaChiave == 0 || (delNumero > 0 && chiaveDiUnAltra))
        return EsitoChiave::SottoIlSuoNumero;
    // The movements say the key is right, and no other row answers for the
    // key or for the number it stands for: the number is what changed.
    if (delNumero == 0 && chiaveLibera)
        return EsitoChiave::SottoLaSuaChiave;
    return EsitoChiave::Incerta;
}

RigaChiave RegolaChiavi::presa(const RigaChiave &r) const
{
    switch (esito(r)) {
    case EsitoChiave::SottoIlSuoNumero:
        return {r.numero, ChiavePratica(r.numero.numero, r.numero.anno, r.numero.progressivo)};
    case EsitoChiave::SottoLaSuaChiave:
        return {*NumeroDellaChiave(r.chiave), r.chiave};
    case EsitoChiave::Propria:
    case EsitoChiave::NumeroDiUnAltra:
    case EsitoChiave::Incerta:
        break;
    }
    return r;
}
