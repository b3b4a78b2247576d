// The invoice component: its settings and the collection of loaded documents.
#pragma once

#include <memory>

#include "codes/shared_codes.h"
#include "loading/componente.h"
#include "loading/configuracoes.h"
#include "loading/notas_fiscais.h"

namespace quorbel {

// A fiscal document component of any kind: it owns the kind's settings.
class TComponenteDFe : public TComponent {
public:
    ~TComponenteDFe() override;

    TConfiguracoes& Configuracoes() const { return *m_configuracoes; }

protected:
    explicit TComponenteDFe(TComponent* AOwner);

    // Makes the settings of the concrete kind.
    virtual std::unique_ptr<TConfiguracoes> CreateConfiguracoes() = 0;

    // A base constructor cannot reach an override, so each concrete kind
    // calls this first thing in its own constructor.
    void InitConfiguracoes();

private:
    std::unique_ptr<TConfiguracoes> m_configuracoes;
};

// The printing companion a component may be given; a new document takes its
// print format from it.
class TDANFE : public TComponent {
public:
    explicit TDANFE(TComponent* AOwner = nullptr);

    TTipoImpressao TipoDANFE = TTipoImpressao::tiRetrato;
};

class TComponenteNFe : public TComponenteDFe {
public:
    // AOwner may be null (the window passes itself, the checker nothing).
    explicit TComponenteNFe(TComponent* AOwner = nullptr);
    ~TComponenteNFe() override;

    TConfiguracoesNFe& Configuracoes() const;
    TNotasFiscais& NotasFiscais() const { return *m_notasFiscais; }

    // Not owned; null unless a caller sets one.
    TDANFE* DANFE() const { return m_danfe; }
    void SetDANFE(TDANFE* ADANFE) { m_danfe = ADANFE; }

protected:
    std::unique_ptr<TConfiguracoes> CreateConfiguracoes() final;

private:
    std::unique_ptr<TNotasFiscais> m_notasFiscais;
    TDANFE* m_danfe = nullptr;
};

}  // namespace quorbel
