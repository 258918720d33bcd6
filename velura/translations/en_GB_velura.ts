<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>CustomDockTitleBar</name>
    <message>
        <location filename="../customdocktitlebar.cpp" line="97"/>
        <source>Float or dock</source>
        <translation>Float or dock</translation>
    </message>
    <message>
        <location filename="../customdocktitlebar.cpp" line="98"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FramelessBar</name>
    <message>
        <location filename="../framelessbar.cpp" line="169"/>
        <location filename="../framelessbar.cpp" line="177"/>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <location filename="../framelessbar.cpp" line="169"/>
        <location filename="../framelessbar.cpp" line="177"/>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <location filename="../framelessbar.cpp" line="174"/>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <location filename="../framelessbar.cpp" line="175"/>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FramelessMessageBox</name>
    <message>
        <location filename="../framelessmessagebox.cpp" line="237"/>
        <source>The password must not be empty.</source>
        <translation>The password must not be empty.</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="242"/>
        <source>The two entries do not match.</source>
        <translation>The two entries do not match.</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="248"/>
        <source>The password could not be saved.</source>
        <translation>The password could not be saved.</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="289"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="290"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="291"/>
        <source>No administrator password has been set yet. Choose one and enter it twice.</source>
        <translation>No administrator password has been set yet. Choose one and enter it twice.</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="293"/>
        <source>New password</source>
        <translation>New password</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="294"/>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../framelessmessagebox.cpp" line="295"/>
        <source>Repeat the new password</source>
        <translation>Repeat the new password</translation>
    </message>
</context>
<context>
    <name>FramelessProgressDialog</name>
    <message>
        <location filename="../framelessprogressdialog.cpp" line="183"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
