/*
 * Checks how TComponenteNFe seeds each document added through NotasFiscais().Add(), and which
 * owners its settings and its invoice collection accept. A new document takes its model, layout
 * version, issue mode, environment and print format from the component's settings and printing
 * companion as they stand at the moment of Add. Changing the settings afterwards affects only
 * documents added later. The owner checks expect the constructors to throw, with exact messages,
 * and tell the general EDFeException apart from ENFeException.
 */
#include "loading/componente_nfe.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;

TEST(ComponenteNFe, NewDocumentStartsWithTheDefaultSettings) {
    TComponenteNFe component;
    const TNFe& nfe = component.NotasFiscais().Add().NFe();

    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 3.10);
    EXPECT_EQ(nfe.Ide.tpEmis, TTipoEmissao::teNormal);
    EXPECT_EQ(nfe.Ide.tpAmb, TTipoAmbiente::taHomologacao);
    // No printing companion: the print format keeps the model's first value.
    EXPECT_EQ(nfe.Ide.tpImp, TTipoImpressao::tiSemGeracao);
    EXPECT_EQ(nfe.Ide.tpNF, TTipoNFe::tnSaida);
    EXPECT_EQ(nfe.Ide.indPag, TIndicadorPagamento::ipVista);
    EXPECT_EQ(U8(nfe.Ide.verProc), "Quorbel");
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.xPais), "BRASIL");
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.nro), "SEM NUMERO");
    EXPECT_EQ(U8(nfe.Dest.EnderDest.xPais), "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
}

TEST(ComponenteNFe, SettingsChangedBeforeAddingSeedTheNewDocument) {
    struct Case {
        const char* why;
        std::function<void(TConfiguracoesNFe&)> change;
        std::function<void(const TNFe&)> check;
    };
    // Each case changes one setting and checks only the field that setting seeds; the other
    // defaults are covered by the test above.
    const Case cases[] = {
        {"NFC-e model gives model number 65",
         [](TConfiguracoesNFe& c) { c.Geral.ModeloDF = TModeloDF::moNFCe; },
         [](const TNFe& n) { EXPECT_EQ(n.Ide.modelo, 65); }},
        {"layout 4.00", [](TConfiguracoesNFe& c) { c.Geral.VersaoDF = TVersaoDF::ve400; },
         [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 4.00); }},
        {"layout 2.00", [](TConfiguracoesNFe& c) { c.Geral.VersaoDF = TVersaoDF::ve200; },
         [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 2.00); }},
        {"contingency issue mode",
         [](TConfiguracoesNFe& c) { c.Geral.FormaEmissao = TTipoEmissao::teSVCAN; },
         [](const TNFe& n) { EXPECT_EQ(n.Ide.tpEmis, TTipoEmissao::teSVCAN); }},
        {"production environment",
         [](TConfiguracoesNFe& c) { c.WebServices.Ambiente = TTipoAmbiente::taProducao; },
         [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, TTipoAmbiente::taProducao); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TComponenteNFe component;
        // This document is added before the change and checked after a second Add. The reference
        // must stay valid while the collection grows, and the document must not be rewritten by
        // the new settings.
        const TNFe& earlier = component.NotasFiscais().Add().NFe();
        c.change(component.Configuracoes());
        c.check(component.NotasFiscais().Add().NFe());
        // A document made earlier keeps what it was created with.
        EXPECT_EQ(earlier.Ide.modelo, 55);
        EXPECT_DOUBLE_EQ(earlier.infNFe.Versao(), 3.10);
    }
}

TEST(ComponenteNFe, PrintingCompanionGivesThePrintFormat) {
    TComponenteNFe component;
    TDANFE danfe;
    danfe.TipoDANFE = TTipoImpressao::tiPaisagem;
    component.SetDANFE(&danfe);
    EXPECT_EQ(component.NotasFiscais().Add().NFe().Ide.tpImp, TTipoImpressao::tiPaisagem);
}

TEST(ComponenteNFe, SettingsAcceptOnlyAFiscalComponentOrNoOwner) {
    TComponent window;
    // The ENFeException handler comes first, so a throw of that type fails the test before the
    // EDFeException handler can match it.
    try {
        TConfiguracoesNFe settings(&window);
        FAIL() << "a plain component was accepted as owner";
    } catch (const ENFeException&) {
        FAIL() << "the settings raise the family's general error, not the NF-e one";
    } catch (const EDFeException& e) {
        EXPECT_EQ(U8(e.Message()), "Owner de TConfiguracoes deve ser do tipo TComponenteDFe");
    }
    // A null owner is allowed for the settings, and the component itself accepts a plain component
    // as its owner.
    EXPECT_NO_THROW(TConfiguracoesNFe{nullptr});
    EXPECT_NO_THROW(TComponenteNFe{&window});
}

TEST(ComponenteNFe, CollectionAcceptsOnlyAnInvoiceComponent) {
    TComponent window;
    TComponenteNFe component;
    // None of these owners is an invoice component: a plain component, no owner at all, and the
    // component's own settings object, which converts to TComponent*. Each one must make the
    // collection's constructor throw.
    TComponent* const owners[] = {&window, nullptr, &component.Configuracoes()};
    for (TComponent* owner : owners) {
        try {
            TNotasFiscais invoices(owner);
            ADD_FAILURE() << "owner accepted";
        } catch (const ENFeException& e) {
            EXPECT_EQ(U8(e.Message()), "AOwner deve ser do tipo TComponenteNFe");
        }
    }
}

}  // namespace
}  // namespace quorbel
