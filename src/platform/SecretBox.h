#pragma once

#include <QString>
#include <optional>

// Protects short secrets (passwords) at rest with a key that only this user can read: a random key
// in a file of mode 0600 in a folder of mode 0700, created the first time a secret is sealed.
// A sealed text is "$trv1$" followed by base64 of the nonce and the authenticated ciphertext.
class SecretBox
{
public:
    explicit SecretBox(QString keyFile);

    // $XDG_DATA_HOME/Trv/secret.key (default ~/.local/share/Trv/secret.key).
    static QString defaultKeyFilePath();
    // True for a text in the sealed form; anything else is plain text.
    static bool isSealed(const QString& stored);

    // The key file is used only when it is a regular file of this user that no one else may read
    // or change; otherwise *problem (when given) says why it was refused.

    // The sealed form of clearText; nothing when the key can be neither read nor created.
    std::optional<QString> seal(const QString& clearText, QString* problem = nullptr) const;
    // The clear text; nothing with a missing, refused or different key or a damaged text.
    std::optional<QString> open(const QString& sealedText, QString* problem = nullptr) const;

    const QString& keyFile() const { return m_keyFile; }

private:
    QString m_keyFile;
};
