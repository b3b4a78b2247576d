#include "loading/componente_nfe.h"

namespace quorbel {

TComponenteDFe::TComponenteDFe(TComponent* AOwner) : TComponent(AOwner) {}

TComponenteDFe::~TComponenteDFe() = default;

void TComponenteDFe::InitConfiguracoes() { m_configuracoes = CreateConfiguracoes(); }

TDANFE::TDANFE(TComponent* AOwner) : TComponent(AOwner) {}

TComponenteNFe::TComponenteNFe(TComponent* AOwner) : TComponenteDFe(AOwner) {
    InitConfiguracoes();
    m_notasFiscais = std::make_unique<TNotasFiscais>(this);
}

// The documents, a member here, are freed before the settings the base holds.
TComponenteNFe::~TComponenteNFe() = default;

TConfiguracoesNFe& TComponenteNFe::Configuracoes() const {
    // CreateConfiguracoes is final here and makes nothing else.
    return static_cast<TConfiguracoesNFe&>(TComponenteDFe::Configuracoes());
}

std::unique_ptr<TConfiguracoes> TComponenteNFe::CreateConfiguracoes() {
    return std::make_unique<TConfiguracoesNFe>(this);
}

}  // namespace quorbel
