// The kinds of functions a schema stores with its classes, attributes and relationships; the
// standard domain answers its data questions by calling them.
#pragma once

template <class T> class QX_TUnboundedSequence;
class KivoAbstractObject;
class KivoAttributeValue;
class KivoGraphic;
class KivoObject;
class KivoStatus;
class KivoValue;

using KivoClassConstructorFunction =
    KivoObject (*)(KivoStatus &status, const QX_TUnboundedSequence<KivoAttributeValue> &arguments);
using KivoAttributeGetter = KivoValue (*)(KivoStatus &status, KivoAbstractObject *object);
using KivoGraphicAttributeGetter = KivoValue (*)(KivoStatus &status, KivoAbstractObject *object,
                                                 const KivoGraphic &requested);
using KivoUnaryRelationshipFunction = KivoObject (*)(KivoStatus &status,
                                                     KivoAbstractObject *object);
using KivoNaryRelationshipFunction =
    QX_TUnboundedSequence<KivoObject> &(*)(KivoStatus &status, KivoAbstractObject *object,
                                           QX_TUnboundedSequence<KivoObject> &result);
