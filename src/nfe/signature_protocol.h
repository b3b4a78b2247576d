// Supplementary data of a consumer invoice, the XML signature and the
// authorization protocol, as document data (nothing is verified).
#pragma once

#include <cstdint>

#include "codes/shared_codes.h"
#include "core/datetime.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// The infNFeSupl group: QR code text and key lookup address.
class TinfNFeSupl : public TModel<TinfNFeSupl> {
public:
    QUORBEL_MEMBERS_BEGIN;
    // Without its CDATA wrapper.
    QUORBEL_MEMBER(Text, qrCode);
    QUORBEL_MEMBER(Text, urlChave);
    QUORBEL_MEMBERS_END;
};

// The document's Signature as read.
class TSignature : public TModel<TSignature> {
public:
    QUORBEL_MEMBERS_BEGIN;
    // "#" and the infNFe Id: the Reference element's URI attribute.
    QUORBEL_MEMBER(Text, URI);
    QUORBEL_MEMBER(Text, DigestValue);
    QUORBEL_MEMBER(Text, SignatureValue);
    QUORBEL_MEMBER(Text, X509Certificate);
    QUORBEL_MEMBERS_END;

    // Empties the four fields.
    void Clear() { *this = TSignature(); }
};

// The protNFe the tax authority returned for the document. The paths, the
// version and the two XML texts belong to writing a protocol, which this
// system does not do: reading leaves them empty.
class TProcNFe : public TModel<TProcNFe> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TTipoAmbiente, tpAmb);
    QUORBEL_MEMBER(Text, verAplic);
    QUORBEL_MEMBER(Text, chNFe);
    QUORBEL_DATE_MEMBER(dhRecbto);
    QUORBEL_MEMBER(Text, nProt);
    QUORBEL_MEMBER(Text, digVal);
    QUORBEL_MEMBER(std::int32_t, cStat);
    QUORBEL_MEMBER(Text, xMotivo);
    QUORBEL_MEMBER(Text, PathNFe);
    QUORBEL_MEMBER(Text, PathRetConsReciNFe);
    QUORBEL_MEMBER(Text, PathRetConsSitNFe);
    QUORBEL_MEMBER(Text, Versao);
    QUORBEL_MEMBER(Text, XML_NFe);
    QUORBEL_MEMBER(Text, XML_prot);
    QUORBEL_MEMBERS_END;
};

}  // namespace quorbel
