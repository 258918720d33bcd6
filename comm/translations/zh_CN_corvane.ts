<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="273"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>无错误发生。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="275"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>读取数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="277"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>写入数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="279"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>读写数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="281"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>连接时发生错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="283"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>发生配置错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="285"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>发生超时错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="287"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>发生协议错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="289"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>回复发生错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="295"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>发生未知错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="293"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>未找到上下文。</translation>
    </message>
</context>
<context>
    <name>FailureCause</name>
    <message>
        <location filename="../failurecause.cpp" line="52"/>
        <source>illegal function</source>
        <translation>非法功能</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="54"/>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="56"/>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="58"/>
        <source>device failure</source>
        <translation>设备故障</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="60"/>
        <source>acknowledge</source>
        <translation>已确认</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="62"/>
        <source>device busy</source>
        <translation>设备忙</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="64"/>
        <source>negative acknowledge</source>
        <translation>否定确认</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="66"/>
        <source>memory parity error</source>
        <translation>存储奇偶校验错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="68"/>
        <source>gateway path unavailable</source>
        <translation>网关路径不可用</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="70"/>
        <source>gateway target device failed to respond</source>
        <translation>网关目标设备无响应</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="72"/>
        <source>unknown exception</source>
        <translation>未知异常</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="82"/>
        <source>no answer within %1 ms</source>
        <translation>%1 毫秒内无应答</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="84"/>
        <source>bad CRC in the reply</source>
        <translation>应答CRC校验错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="86"/>
        <source>exception %1 (%2)</source>
        <translation>异常 %1（%2）</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="90"/>
        <source>malformed reply</source>
        <translation>应答格式错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="92"/>
        <source>reply from another device</source>
        <translation>应答来自其他设备</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="94"/>
        <source>request outside the protocol&apos;s limits, not sent</source>
        <translation>请求超出协议限制，未发送</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="96"/>
        <source>the connection settings are not usable</source>
        <translation>连接设置不可用</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="105"/>
        <source>connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="109"/>
        <source>connection reset</source>
        <translation>连接被重置</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="112"/>
        <source>serial port busy</source>
        <translation>串口被占用</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="116"/>
        <source>not permitted</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="120"/>
        <source>no such port</source>
        <translation>端口不存在</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="123"/>
        <source>connection lost</source>
        <translation>连接已断开</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="135"/>
        <source>%1 Device %2, function %3, address %4: %5.</source>
        <translation>%1 设备 %2，功能码 %3，地址 %4：%5。</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="143"/>
        <source>%1 %2: %3.</source>
        <translation>%1 %2：%3。</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="145"/>
        <source>%1 Reason: %2.</source>
        <translation>%1 原因：%2。</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="98"/>
        <source>a response timeout of %1 ms is not accepted</source>
        <translation>不接受 %1 毫秒的响应超时</translation>
    </message>
</context>
</TS>
