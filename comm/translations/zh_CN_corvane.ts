<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>无错误发生。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>读取数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>写入数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>读写数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>连接时发生错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>发生配置错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>发生超时错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>发生协议错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>回复发生错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>发生未知错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>未找到上下文。</translation>
    </message>
</context>
</TS>
