// Settings of the invoice component. Only the values that seed a new
// document are held here; the rest of a fiscal component's settings (web
// service addresses, certificates, file folders) serve transmission and
// signing, which this engine does not do.
#pragma once

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "loading/componente.h"

namespace quorbel {

// Settings every fiscal document kind shares.
class TGeralConf : public TComponent {
public:
    explicit TGeralConf(TComponent* AOwner);

    TTipoEmissao FormaEmissao = TTipoEmissao::teNormal;
};

class TGeralConfNFe : public TGeralConf {
public:
    explicit TGeralConfNFe(TComponent* AOwner);

    // A new document's model code (55 or 65) and layout version come from these.
    TModeloDF ModeloDF = TModeloDF::moNFe;
    TVersaoDF VersaoDF = TVersaoDF::ve310;
};

class TWebServicesConf : public TComponent {
public:
    explicit TWebServicesConf(TComponent* AOwner);

    // Test environment unless told otherwise: a document must never claim
    // production by accident.
    TTipoAmbiente Ambiente = TTipoAmbiente::taHomologacao;
};

class TCertificadosConf : public TComponent {
public:
    explicit TCertificadosConf(TComponent* AOwner);
};

class TArquivosConfNFe : public TComponent {
public:
    explicit TArquivosConfNFe(TComponent* AOwner);
};

// Base of a fiscal component's settings. Raises EDFeException "Owner de
// TConfiguracoes deve ser do tipo TComponenteDFe" when AOwner is neither
// null nor a TComponenteDFe.
class TConfiguracoes : public TComponent {
public:
    explicit TConfiguracoes(TComponent* AOwner);
    ~TConfiguracoes() override;
};

// The invoice component's settings, its four groups created in this order.
class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TComponent* AOwner);

    TGeralConfNFe Geral{this};
    TWebServicesConf WebServices{this};
    TCertificadosConf Certificados{this};
    TArquivosConfNFe Arquivos{this};
};

}  // namespace quorbel
