#include "startup/upgrade/AllargaImporti.h"

#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/StrutturaPrecedente.h"
#include "startup/upgrade/UnitaAggiornamento.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace upgrade::detail;

namespace
{

struct ColonnaImporto {
    const char *nome;
    int decimali; // 0 lire, 2 euro
};

// The four money columns in the order they are widened, with the places
// each shows (StrutturaPrecedente holds the rule).
ColonnaImporto colonna(const QString &tabella, const char *nome)
{
    return {nome, *DecimaliImporto(tabella, QString::fromLatin1(nome))};
}

constexpr const char *kColonne[] = {"Capitale", "Precetto", "CapitaleE", "PrecettoE"};

void proprietaImporto(dao::Database &db, const QString &tabella, const QString &campo, int decimali)
{
    impostaProprieta(db, tabella, campo, QStringLiteral("DecimalPlaces"), dao::JetType::Byte,
                     dao::Variant::byte(decimali));
    impostaProprieta(db, tabella, campo, QStringLiteral("Format"), dao::JetType::Text,
                     dao::Variant(QStringLiteral("Standard")));
}

// A scratch column found before the rebuild is what an interrupted run of an
// older release left. Depending on how far that run got, the amounts live in
// the column, in the scratch column, or in both: finish the copy first, then
// drop the scratch column.
void recuperaColonnaTemporanea(dao::Database &db, const QString &tabella, const ColonnaImporto &c)
{
    const QString campo = QString::fromLatin1(c.nome);
    const QString tmp = QStringLiteral("tmp_") + campo;
    if (!EsisteCampo(db, tabella, tmp))
        return;
    unita(db, QStringLiteral("Recupero %1.%2").arg(tabella, tmp), [&] {
        if (!EsisteCampo(db, tabella, tmp))
            return;
        if (!EsisteCampo(db, tabella, campo)) {
            // Dropped and not yet added again: the scratch column holds every amount.
            esegui(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 DOUBLE;").arg(tabella, campo));
            esegui(db, QStringLiteral("UPDATE %1 SET %2 = %3;").arg(tabella, campo, tmp));
            proprietaImporto(db, tabella, campo, c.decimali);
            azione(QStringLiteral("DefaultValue %1.%2").arg(tabella, campo));
            db.setFieldDefault(tabella, campo, dao::Variant(0.0));
        } else if (tipoCampo(db, tabella, campo) != dao::JetType::Single) {
            // Added again: the copy may not have run yet.
            esegui(db, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 Is Null;").arg(tabella, campo, tmp));
        }
        // Still single precision: the old column is intact and the scratch
        // column only partly filled; the rebuild below starts over.
        esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(tabella, tmp));
    });
}

void allargaColonna(dao::Database &db, const QString &tabella, const ColonnaImporto &c)
{
    const QString campo = QString::fromLatin1(c.nome);
    const QString tmp = QStringLiteral("tmp_") + campo;
    if (tipoCampo(db, tabella, campo) != dao::JetType::Single)
        return;
    unita(db, QStringLiteral("Allarga %1.%2").arg(tabella, campo), [&] {
        const int posizione = posizioneCampo(db, tabella, campo);
        esegui(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 DOUBLE;").arg(tabella, tmp));
        proprietaImporto(db, tabella, tmp, c.decimali);

        azione(QStringLiteral("Copia %1.%2 in %3").arg(tabella, campo, tmp));
        auto rs = db.OpenRecordset(tabella, dao::RecordsetType::Table);
        while (!rs->eof()) {
            const dao::Variant nuovo = ImportoAllargato(tabella, campo, rs->Fields(campo));
            rs->Edit();
            rs->SetField(tmp, nuovo);
            rs->Update();
            rs->MoveNext();
        }
        rs->Close();

        esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(tabella, campo));
        esegui(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 DOUBLE;").arg(tabella, campo));
        esegui(db, QStringLiteral("UPDATE %1 SET %2 = %3;").arg(tabella, campo, tmp));
        esegui(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(tabella, tmp));

        proprietaImporto(db, tabella, campo, c.decimali);
        azione(QStringLiteral("DefaultValue %1.%2").arg(tabella, campo));
        db.setFieldDefault(tabella, campo, dao::Variant(0.0));
        impostaPosizioneCampo(db, tabella, campo, posizione);
    });
}

} // namespace

double ImportoComeMostrato(float valore, int decimali)
{
    if (!std::isfinite(valore) || valore == std::trunc(valore))
        return static_cast<double>(valore);

    // The shortest decimal that reads back as this single: the amount as it
    // was typed, free of the binary noise of the single (12.35 rather than
    // 12.3500003814697).
    char testo[64];
    const auto r = std::to_chars(testo, testo + sizeof testo, valore);
    *r.ptr = '\0';

    bool negativo = false;
    std::int64_t mantissa = 0;
    int esponente = 0;
    const char *p = testo;
    if (*p == '-') {
        negativo = true;
        ++p;
    }
    bool dopoVirgola = false;
    for (; *p && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            dopoVirgola = true;
            continue;
        }
        mantissa = mantissa * 10 + (*p - '0');
        if (dopoVirgola)
            --esponente;
    }
    if (*p == 'e' || *p == 'E')
        esponente += std::atoi(p + 1);

    // value = mantissa * 10^esponente; bring it to `decimali` places, half away from zero.
    std::int64_t scala = 1;
    for (int i = 0; i < decimali; ++i)
        scala *= 10;
    double risultato;
    if (esponente >= -decimali) {
        // Exact at `decimali` places already.
        std::int64_t centesimi = mantissa;
        for (int i = 0; i < esponente + decimali; ++i)
            centesimi *= 10;
        risultato = static_cast<double>(centesimi) / static_cast<double>(scala);
    } else {
        std::int64_t divisore = 1;
        for (int i = 0; i < -decimali - esponente; ++i)
            divisore *= 10;
        std::int64_t quoziente = mantissa / divisore;
        const std::int64_t resto = mantissa % divisore;
        if (resto * 2 >= divisore)
            ++quoziente;
        risultato = static_cast<double>(quoziente) / static_cast<double>(scala);
    }
    return negativo ? -risultato : risultato;
}

void AllargaImporti(dao::Database &db, const QString &tabella)
{
    for (const char *nome : kColonne)
        recuperaColonnaTemporanea(db, tabella, colonna(tabella, nome));
    for (const char *nome : kColonne)
        allargaColonna(db, tabella, colonna(tabella, nome));
}

void AllargaImportiDati()
{
    AllargaImporti(*dbArchivio, QStringLiteral("Dati"));
}

void AllargaImportiPraticheEsaurite()
{
    AllargaImporti(*dbArchivio, QStringLiteral("PraticheEsaurite"));
}
