/*
 * Constructs the settings groups and their base, giving each a fixed name; TGeralConfNFe takes its
 * base's name "GeralConf".
 */
#include "loading/configuracoes.h"

#include "core/errors.h"
#include "loading/componente_nfe.h"

namespace quorbel {

TGeralConf::TGeralConf(TComponent* AOwner) : TComponent(AOwner) { SetName(u"GeralConf"); }

TGeralConfNFe::TGeralConfNFe(TComponent* AOwner) : TGeralConf(AOwner) {}

TWebServicesConf::TWebServicesConf(TComponent* AOwner) : TComponent(AOwner) {
    SetName(u"WebServicesConf");
}

TCertificadosConf::TCertificadosConf(TComponent* AOwner) : TComponent(AOwner) {
    SetName(u"CertificadosConf");
}

TArquivosConfNFe::TArquivosConfNFe(TComponent* AOwner) : TComponent(AOwner) {
    SetName(u"ArquivosConf");
}

TConfiguracoes::TConfiguracoes(TComponent* AOwner) : TComponent(AOwner) {
    // A null owner passes; any other owner that is not a TComponenteDFe, say a TDANFE, raises
    // before the name is set.
    if (AOwner != nullptr && dynamic_cast<TComponenteDFe*>(AOwner) == nullptr)
        throw EDFeException(u"Owner de TConfiguracoes deve ser do tipo TComponenteDFe");
    SetName(u"Configuracoes");
}

TConfiguracoes::~TConfiguracoes() = default;

// The four member groups are built only after this base check returns, so a refused owner leaves
// none of them made.
TConfiguracoesNFe::TConfiguracoesNFe(TComponent* AOwner) : TConfiguracoes(AOwner) {}

}  // namespace quorbel
